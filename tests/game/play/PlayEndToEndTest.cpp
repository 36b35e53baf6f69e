// A new player's first level on the game's own scenes, headless: the Start button, the level
// found by taps, the results panel, and Home to the map with the level's unlock; what the play
// earned is in the store the next start reads.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/menu/LevelInterface.h"
#include "engine/setup/EngineSetup.h"
#include "game/play/GameplayManager.h"
#include "game/play/PlayTypes.h"
#include "game/play/ObjectProperties.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"
#include "game/state/LevelRecords.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MenuManager.h"
#include "tests/game/play/TapPoints.h"
#include "tests/game/screens/GameScenesFixture.h"

namespace {

using G = game::GlobalVariables;
using game::GameplayManager;

class PlayEndToEndTest : public screens_tests::GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        // The level pictures are made of the engine's and the play's types.
        engine::InstallEngineTypes();
        game::RegisterPlayTypes();
    }
};

TEST_F(PlayEndToEndTest, TheFirstLevelIsPlayedToItsResultsAndHomeToTheMapsUnlock) {
    world().LoadScene("Splash");
    StepUntilSceneIs("MainMenu", 4);
    ASSERT_EQ(Active(), "MainMenu");
    world().StepSeconds(1);
    // The first level's tutorial is done: the play itself starts.
    *G::TutorialFlag(G::state.levels.levelTypes[0][0]) = true;
    const int coinsAtStart = G::state.progress.coins;
    TapObject(game::LevelSelectControler::Instance()->startButton->gameObject());
    StepUntilSceneIs("Level", 14);
    ASSERT_EQ(Active(), "Level");
    auto* play = world().engine().FindFirst<GameplayManager>();
    ASSERT_NE(play, nullptr);
    while (!GameplayManager::gameStarted && world().engine().time().time < 60) world().Step();
    ASSERT_TRUE(GameplayManager::gameStarted);

    // Found one by one, by taps where the objects show: every object on offer shows somewhere.
    int taps = 0;
    for (int guard = 0; guard < 40 && !play->currentHiddenObjects.empty(); ++guard) {
        world().StepSeconds(0.5);
        std::optional<engine::Vector2> at;
        for (const auto& o : play->currentHiddenObjects)
            if ((at = play_tests::TapPointOn(*play, *o))) break;
        ASSERT_TRUE(at) << "no object on offer shows where a tap reaches it";
        Tap(*at);
        ++taps;
    }
    ASSERT_TRUE(play->currentHiddenObjects.empty());
    EXPECT_GE(taps, 3);
    const int score = play->score, coins = play->coinsCollected;
    EXPECT_GT(score, 0);

    // Stored as the play ends.
    EXPECT_EQ(G::state.levels.levelPoints[0][0], score);
    EXPECT_EQ(G::state.progress.coins, coinsAtStart + coins);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), G::state.progress.coins);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstStoryCompleted"), 1);

    // The results panel, its stars filled and its buttons in.
    game::LevelControler* r = game::LevelControler::Instance();
    world().StepSeconds(1.2);
    ASSERT_TRUE(r->gameOverPanel->activeInHierarchy());
    world().StepSeconds(8);
    const int stars = G::state.levels.levelStars[0][0];
    EXPECT_EQ(r->gameOverStarsCollectedText->text(), std::to_string(stars));
    for (int k = 0; k < stars; ++k) EXPECT_FLOAT_EQ(r->levelFinishedStars[k]->fillAmount(), 1) << k;
    ASSERT_TRUE(r->finishHomeButton->activeInHierarchy());
    // Short of three stars, the next one bought if the coins cover it, until level 2 opens.
    for (int buy = 0; buy < 3 && G::state.levels.levelStars[0][0] < 3 && r->fillStarInterfaceHolder->activeInHierarchy(); ++buy) {
        TapObject(r->fillStarButton->gameObject());
        world().StepSeconds(3);
    }
    const bool opened = G::state.levels.levelStars[0][0] >= 3;
    EXPECT_TRUE(opened) << "a good first play opens level 2";
    if (opened) {
        EXPECT_EQ(G::state.levels.levelStars[0][1], 0);
        EXPECT_EQ(G::state.flow.worldLevelUnlock, "0_0#1_1");
    }

    // Home: the curtain, the loading scene, the map of world 1.
    TapObject(r->finishHomeButton->GetChild(0)->GetChild(0));
    EXPECT_EQ(plugin().CountOf("ShowInterstitial"), 1);
    StepUntilSceneIs("LoadingScene", 2);
    StepUntilSceneIs("MainMenu", 12);
    ASSERT_EQ(Active(), "MainMenu");
    world().Step();
    game::LevelSelectControler* menu = game::LevelSelectControler::Instance();
    EXPECT_EQ(menu->menuManager->currentMenu->gameObject()->name(), "LevelSelect");
    if (opened) {
        auto* second = menu->levelsScrollRectsHolder->Find("LevelsHolder1/Holder/Level2")->GetComponent<game::LevelInterface>();
        EXPECT_TRUE(second->lockedHolder->activeSelf()) << "the unlock is still to play";
        world().StepSeconds(4);
        EXPECT_TRUE(G::state.flow.worldLevelUnlock.empty());
        EXPECT_TRUE(second->unlockedHolder->activeSelf());
    }

    // What the next start reads: the same stars, points and coins.
    game::LevelRecords::ReadReport report;
    const auto records = game::LevelRecords::ReadStarsPoints(engine::PlayerPrefs::GetString("StarsPoints_World0"), 0,
                                                             static_cast<int>(G::state.levels.levelStars[0].size()), report);
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0].stars, G::state.levels.levelStars[0][0]);
    EXPECT_EQ(records[0].points, G::state.levels.levelPoints[0][0]);
    EXPECT_EQ(records[1].stars, G::state.levels.levelStars[0][1]);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), G::state.progress.coins);
}

}  // namespace
