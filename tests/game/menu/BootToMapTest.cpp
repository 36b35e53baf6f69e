#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/menu/LevelInterface.h"
#include "game/menu/LevelSelectManager.h"
#include "game/menu/ScrollRectSnapController.h"
#include "game/play/GameplayManager.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/Menu.h"
#include "game/state/MenuManager.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/menu/MapFixture.h"

using game::LevelSelectControler;
using game::ScrollRectSnapController;

namespace {

using G = game::GlobalVariables;

// The road a new player takes, headless on the game's own scenes, driven by the pointer where a
// player would use it: the splash, the start screen, the first level, back to the map with the
// unlock the level left, the strips under drags, and the next level through the curtain.
class BootToMapTest : public menu_tests::MapFixture {
protected:
    void Drag(engine::Vector2 from, float dx, int frames) {
        world().input().PointerDown(from);
        world().Step();
        for (int f = 1; f <= frames; ++f) {
            world().input().PointerMove({from.x + dx * static_cast<float>(f) / static_cast<float>(frames), from.y});
            world().Step();
        }
        world().input().PointerUp();
        world().Step();
    }
};

TEST_F(BootToMapTest, ANewPlayerGoesFromTheSplashIntoTheFirstLevelAndBackToTheMapWithItsUnlock) {
    // The splash runs its bar on the built-in catalogue and hands over to the menu.
    world().LoadScene("Splash");
    StepUntilSceneIs("MainMenu", 4);
    ASSERT_EQ(Active(), "MainMenu");
    world().StepSeconds(1);
    EXPECT_EQ(CurrentMenu(), "MainMenu");

    // First run: Start goes straight into world 1, level 1, through the curtain and the loading
    // scene, with no map on the way.
    TapObject(R().startButton->gameObject());
    EXPECT_TRUE(R().clickBlocker->activeSelf());
    EXPECT_EQ(CurrentMenu(), "MainMenu");
    StepUntilSceneIs("LoadingScene", 2.5);
    ASSERT_EQ(Active(), "LoadingScene");
    StepUntilSceneIs("Level", 10);
    ASSERT_EQ(Active(), "Level");
    EXPECT_EQ(G::state.selection.selectedWorld, 0);
    EXPECT_EQ(G::state.selection.selectedLevel, 0);
    world().StepSeconds(3.5);
    auto* play = world().engine().FindFirst<game::GameplayManager>();
    ASSERT_NE(play, nullptr);

    // The level is won as the results sequence leaves it: three stars, level 2 opened and its
    // unlock pending, the first results sequence over; then Home.
    G::state.levels.levelStars[0][0] = 3;
    G::state.levels.levelPoints[0][0] = G::state.configuration.starValuesLevel1[2];
    G::state.levels.levelStars[0][1] = 0;
    G::SaveLevelPointsAndStarsToPrefs();
    G::state.flow.worldLevelUnlock = "0_0#1_1";
    G::state.story.firstStoryCompleted = true;
    engine::PlayerPrefs::SetInt("FirstStoryCompleted", 1);
    G::state.flow.playLoadingDepartAnimation = true;
    // Home from the pause pop-up, once the first play's tutorial is skipped and the play runs.
    ASSERT_TRUE(play->tutorialObject);
    auto* tutorial = play->tutorialObject->gameObject()->GetComponent<game::TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    for (int i = 0; i < 900 && !tutorial->canTapToContinue; ++i) world().Step();
    TapObject(tutorial->gameObject()->Find("TutorialHolder/CharacterPopUpHolder/NoButtonHolder/Button"));
    ASSERT_TRUE(game::GameplayManager::gameStarted);
    world().StepSeconds(1.2);
    auto* level = game::LevelControler::Instance();
    TapObject(level->pauseButton.get());
    world().StepSeconds(1.2);
    ASSERT_TRUE(play->gamePaused);
    TapObject(level->pausePanel->FindDeep("HomeButton"));
    StepUntilSceneIs("MainMenu", 12);
    ASSERT_EQ(Active(), "MainMenu");

    // The menu opens on world 1's levels, centred on the new card, which unlocks while taps wait.
    EXPECT_EQ(CurrentMenu(), "LevelSelect");
    EXPECT_TRUE(R().clickBlocker->activeSelf());
    ScrollRectSnapController* strip = LevelsStrip(0);
    // Level 2's slot: one further when the ad cell took the slot before it.
    const int secondSlot = game::LevelSelectManager::LevelSlot(*strip, 1);
    EXPECT_EQ(strip->currentElement, secondSlot);
    auto* second = R().levelsScrollRectsHolder->Find("LevelsHolder1/Holder/Level2")->GetComponent<game::LevelInterface>();
    EXPECT_TRUE(second->lockedHolder->activeSelf());
    world().StepSeconds(3.8);
    EXPECT_FALSE(R().clickBlocker->activeSelf());
    EXPECT_TRUE(G::state.flow.worldLevelUnlock.empty());
    EXPECT_TRUE(second->unlockedHolder->activeSelf());
    EXPECT_FALSE(second->lockedHolder->activeSelf());
    // The arrows follow the strip they page, not the worlds strip behind it.
    EXPECT_TRUE(R().currentScrollBackwardButton->interactable());
    EXPECT_TRUE(R().currentScrollForwardButton->interactable());

    // The strip follows the mouse: a slow drag to the left rests one card on, a fling back to the
    // first card.
    const engine::Vector2 middle{960, 540 - 30};
    Drag(middle, -260, 20);
    SettleStrip(*strip);
    EXPECT_EQ(strip->currentElement, secondSlot + 1);
    EXPECT_TRUE(AtRest(*strip));
    Drag(middle, 600, 3);
    SettleStrip(*strip);
    EXPECT_EQ(strip->currentElement, 0);
    EXPECT_TRUE(AtRest(*strip));

    // A tap beside the middle pages toward level 2 (past the ad cell when it stands first); a tap
    // on the centred card launches it.
    for (int slot = 1; slot <= secondSlot; ++slot) {
        Tap({middle.x + 400, middle.y});
        SettleStrip(*strip);
        ASSERT_EQ(strip->currentElement, slot);
        world().StepSeconds(0.5);
    }
    world().StepSeconds(0.5);
    Tap(middle);
    EXPECT_EQ(G::state.selection.selectedLevel, 1);
    EXPECT_TRUE(R().loadingHolder->activeSelf()) << "the curtain comes down";
    StepUntilSceneIs("LoadingScene", 2.5);
    ASSERT_EQ(Active(), "LoadingScene");
    StepUntilSceneIs("Level", 10);
    EXPECT_EQ(Active(), "Level");
}

TEST_F(BootToMapTest, AfterTheFirstResultsTheStartButtonOpensTheMap) {
    engine::PlayerPrefs::SetInt("FirstStoryCompleted", 1);
    world().LoadScene("Splash");
    StepUntilSceneIs("MainMenu", 4);
    ASSERT_EQ(Active(), "MainMenu");
    world().StepSeconds(1);
    plugin().ClearRequests();
    TapObject(R().startButton->gameObject());
    world().StepSeconds(1.5);
    EXPECT_EQ(CurrentMenu(), "LevelSelect");
    EXPECT_EQ(plugin().CountOf("ShowInterstitial"), 1);
    // The worlds strip takes the taps: the centred first world opens its levels.
    TapObject(R().worldsScrollRectHolder->GetChild(0)->GetChild(0));
    world().StepSeconds(1.2);
    EXPECT_TRUE(R().levelsScrollRectsHolder->GetChild(0)->activeInHierarchy());
    EXPECT_EQ(R().worldLevelAnimator->GetCurrentStateName(), "WorldsToLevels");
}

// The map after some plays, drawn to PNG for a person to look at (in "screens" beside the
// build's tests, as the other screenshots).
TEST_F(BootToMapTest, TheMapAfterSomePlaysIsDrawn) {
    auto renderer = engine::SdlRenderer::CreateOffscreen(1920, 1080);
    ASSERT_TRUE(renderer);
    const std::filesystem::path screens = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
    std::filesystem::create_directories(screens);
    world().LoadScene("Splash");
    world().StepFrames(2);
    const int levels = static_cast<int>(G::state.levels.levelStars[0].size());
    const auto& T = G::state.configuration.starValuesLevel1;
    const int stars[] = {5, 4, 3, 3, 2, 1, 0};
    for (int l = 0; l < levels && l < 7; ++l) {
        G::state.levels.levelStars[0][l] = stars[l];
        G::state.levels.levelStarsDifficulty[0][l] = 0;
        G::state.levels.levelPoints[0][l] = stars[l] == 0 ? T[0] / 3 : stars[l] == 5 ? T[4] + 500 : T[stars[l] - 1] + (T[stars[l]] - T[stars[l] - 1]) / 2;
    }
    G::state.levels.levelStars[1][0] = 0;
    G::state.flow.worldLevelUnlock = "0_0#6_1";
    G::state.flow.returnedFromGameplay = true;
    G::state.flow.playLoadingDepartAnimation = true;
    G::state.flow.alreadyEnteredLevelSelectPhase = true;
    G::state.selection.selectedWorld = 0;
    G::state.selection.selectedLevel = 5;
    world().LoadScene("MainMenu");
    world().StepSeconds(1.0);
    renderer->RenderFrame(world().engine());
    EXPECT_TRUE(renderer->SavePng((screens / "menu-levels-unlocking.png").string()));
    world().StepSeconds(3.0);
    TapObject(R().currentScrollBackwardButton->gameObject());
    world().StepSeconds(0.8);
    renderer->RenderFrame(world().engine());
    EXPECT_TRUE(renderer->SavePng((screens / "menu-levels-stars.png").string()));
    TapBackToWorlds();
    world().StepSeconds(1.5);
    TapObject(R().currentScrollForwardButton->gameObject());
    world().StepSeconds(1.0);
    EXPECT_EQ(R().worldsScrollRectHolder->GetComponent<ScrollRectSnapController>()->currentElement, 1) << "the arrow paged the worlds";
    renderer->RenderFrame(world().engine());
    EXPECT_TRUE(renderer->SavePng((screens / "menu-worlds-second-open.png").string()));
}

}  // namespace
