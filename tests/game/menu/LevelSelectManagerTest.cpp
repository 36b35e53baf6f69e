/*
 * Drives the main menu with taps and a stepped clock to check the level select manager: the start
 * button's two roads, choosing worlds and levels, launching, the unlock animations and the card
 * faces. Tests change the global tables after Boot and before the menu opens, because the cards
 * are drawn from them at that point. They then tap, step time and read animator states, active
 * flags and plug-in requests. Delays are pinned by a check just before and another just after the
 * expected moment. Two plain tests call the slot and points helpers without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/LevelInterface.h"
#include "game/menu/LevelSelectManager.h"
#include "game/menu/ScrollRectSnapController.h"
#include "game/menu/WorldInterface.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/Menu.h"
#include "game/state/MenuManager.h"
#include "game/state/SoundManager.h"
#include "tests/game/menu/MapFixture.h"

using game::LevelInterface;
using game::LevelSelectControler;
using game::LevelSelectManager;
using game::ScrollRectSnapController;
using game::WorldInterface;

namespace {

using G = game::GlobalVariables;

// The real main menu on the game's own tables.
class LevelSelectManagerTest : public menu_tests::MapFixture {
protected:
    // The main menu, with what its start-up asked of the plug-in forgotten.
    void OpenMenu() {
        MapFixture::OpenMenu();
        // CountOf then counts just what the test itself sets off.
        plugin().ClearRequests();
    }
    // Indices start at 0 and object names at 1: (0, 1) finds "LevelsHolder1/Holder/Level2".
    engine::GameObject* LevelCard(int w, int l) {
        return R().levelsScrollRectsHolder->Find("LevelsHolder" + std::to_string(w + 1) + "/Holder/Level" + std::to_string(l + 1));
    }
    std::string State(engine::GameObject* o) { return o->GetComponent<engine::Animator>()->GetCurrentStateName(); }
    bool Blocked() { return R().clickBlocker->activeSelf(); }
    // The tables as a player with the first world's first level won and the second open has them.
    void SecondLevelOpen() {
        // A level's stars are -1 while locked, 0 when open and 1 to 5 once earned. Call this after
        // Boot and before the menu loads, or the cards will not show it.
        G::state.levels.levelStars[0][0] = 3;
        G::state.levels.levelPoints[0][0] = 3000;
        G::state.levels.levelStars[0][1] = 0;
    }
    // The start button's map road, then the first world's levels.
    void OpenFirstWorld() { OpenFirstWorldByTaps(); }
    void TapStart() { TapObject(R().startButton->gameObject()); }
    // A tap on a level's card of the first world's strip.
    void TapLevel(int l) { TapObject(LevelCard(0, l)); }
    // How long a tap takes from the press to the frame its button acts in.
    static constexpr double kTapSeconds = 2 * testing_support::TestWorld::kFrame;
    // Steps to `seconds` after `start` on the game clock.
    void StepTo(double start, double seconds) {
        while (world().engine().time().time < start + seconds) world().Step();
    }
};

// No call to NotAFirstRun here, so the start button takes the first-run road: it picks world 0,
// level 0 itself and launches.
TEST_F(LevelSelectManagerTest, OnAFirstRunTheStartButtonGoesStraightIntoTheFirstLevel) {
    Boot();
    OpenMenu();
    TapStart();
    world().Step();
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(G::state.selection.selectedWorld, 0);
    EXPECT_EQ(G::state.selection.selectedLevel, 0);
    // Mode and location are compared with the tables rather than fixed numbers, so the test
    // survives a change of the first level.
    EXPECT_EQ(G::state.selection.gameMode, G::state.levels.levelTypes[0][0]);
    EXPECT_EQ(G::state.selection.locationIndex, G::state.levels.levelLocations[0][0]);
    EXPECT_EQ(G::state.selection.sceneToLoad, "Level");
    EXPECT_TRUE(G::state.flow.alreadyEnteredLevelSelectPhase);
    EXPECT_EQ(plugin().CountOf("ShowInterstitial"), 0) << "no interstitial before the first level";
    // The built-in first location needs no download: the curtain comes at once and holds 2 s.
    EXPECT_TRUE(R().loadingHolder->activeSelf());
    // Just short of the 2 s curtain; the 0.3 s allowed below reaches past its end.
    world().StepSeconds(1.9);
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_EQ(CurrentMenu(), "MainMenu") << "the map is never shown on this road";
    StepUntilSceneIs("LoadingScene", 0.3);
    EXPECT_EQ(Active(), "LoadingScene");
}

TEST_F(LevelSelectManagerTest, AfterTheFirstRunTheStartButtonOpensTheMapWithTheInterstitialOnce) {
    NotAFirstRun();
    Boot();
    OpenMenu();
    TapStart();
    // A second press during the wait; were it to count, a second interstitial would follow.
    TapStart();
    // The second tap has already used kTapSeconds since the first one acted, so this brings the
    // time since that first press to 0.6 s. The next 0.1 s passes the 0.64 s mark.
    world().StepSeconds(0.6 - kTapSeconds);
    EXPECT_EQ(plugin().CountOf("ShowInterstitial"), 0) << "not before 0.64 s";
    world().StepSeconds(0.1);
    ASSERT_EQ(plugin().CountOf("ShowInterstitial"), 1);
    EXPECT_EQ(plugin().requests().back().args, engine::PluginArgs{"8"});
    EXPECT_EQ(CurrentMenu(), "LevelSelect");
    EXPECT_FALSE(Blocked());
    // Long enough for a second run of the 0.64 s wait to have shown itself.
    world().StepSeconds(2);
    EXPECT_EQ(plugin().CountOf("ShowInterstitial"), 1) << "the start button acts once";
    EXPECT_EQ(State(R().worldsScrollRectHolder->GetChild(0)), "WorldUnlockedIdle");
}

TEST_F(LevelSelectManagerTest, ChoosingAWorldSwitchesToItsStripOnceAndTheBackArrowReturns) {
    NotAFirstRun();
    OpenMapByStart();
    TapWorld(0);
    // The first tap has already turned canSelectWorld off, so this one must not start the switch
    // again.
    TapWorld(0);
    EXPECT_FALSE(Menu().canSelectWorld);
    TapBackToWorlds();
    EXPECT_EQ(R().backButtonWorldsLevelsAnimator->GetCurrentStateName(), "BackButtonShow") << "no way back mid-switch";
    // The second world tap and the back tap each took kTapSeconds, so this is 0.3 s after the
    // first tap acted. The strip appears between 0.3 and 0.4 s.
    world().StepSeconds(0.3 - 2 * kTapSeconds);
    EXPECT_FALSE(R().levelsScrollRectsHolder->GetChild(0)->activeSelf());
    world().StepSeconds(0.1);
    ASSERT_TRUE(R().levelsScrollRectsHolder->GetChild(0)->activeSelf());
    EXPECT_EQ(LevelsStrip(0)->currentElement, 0) << "a strip opens on its first card";
    EXPECT_EQ(R().worldLevelAnimator->GetCurrentStateName(), "WorldsToLevels");
    world().StepSeconds(0.5);
    TapBackToWorlds();
    EXPECT_EQ(R().worldLevelAnimator->GetCurrentStateName(), "LevelsToWorlds");
    // The return is checked in three steps: the strip is still there at 0.95 s and gone at 1.05 s,
    // and worlds can be chosen again by 1.15 s. Choosing comes back later than the strip leaves,
    // so a new switch can't begin halfway.
    world().StepSeconds(0.95);
    EXPECT_TRUE(R().levelsScrollRectsHolder->GetChild(0)->activeSelf()) << "the strip slides out for 1 s";
    world().StepSeconds(0.1);
    EXPECT_FALSE(R().levelsScrollRectsHolder->GetChild(0)->activeSelf());
    EXPECT_FALSE(Menu().canSelectWorld);
    world().StepSeconds(0.1);
    EXPECT_TRUE(Menu().canSelectWorld);
}

TEST_F(LevelSelectManagerTest, ALockedWorldBecomesTheSelectedOneWithoutShowingItsLevels) {
    NotAFirstRun();
    OpenMapByStart();
    // A world counts as locked while its first level has negative stars; the test relies on the
    // loaded tables for this.
    ASSERT_LT(G::state.levels.levelStars[1][0], 0);
    // A tap on the card beside pages the worlds to it; a tap on it in the middle chooses it.
    TapWorld(1);
    world().StepSeconds(1);
    // The first tap moved the strip but left the selection alone; choosing takes a second tap on
    // the centred card.
    ASSERT_EQ(G::state.selection.selectedWorld, 0);
    TapWorld(1);
    EXPECT_EQ(G::state.selection.selectedWorld, 1);
    EXPECT_EQ(Menu().selectedWorld, 1);
    EXPECT_TRUE(Menu().canSelectWorld);
    EXPECT_EQ(State(R().worldsScrollRectHolder->GetChild(1)), "WorldLockedClick");
    // An open world's strip shows within 0.4 s of the tap, so 0.5 s is enough to prove this one
    // stays hidden.
    world().StepSeconds(0.5);
    EXPECT_FALSE(R().levelsScrollRectsHolder->GetChild(1)->activeSelf());
}

// The same tap means different things by position: beside the middle it pages, and on the centred
// card it either launches or, if locked, plays the refusal.
TEST_F(LevelSelectManagerTest, TappingCardsPagesTowardThemAndTheCentredOpenCardLaunches) {
    NotAFirstRun();
    Boot();
    OpenMenu();
    OpenFirstWorld();
    ScrollRectSnapController* strip = LevelsStrip(0);
    TapLevel(1);
    EXPECT_EQ(strip->currentElement, 1) << "a tap beside the middle pages";
    // The paging has to settle first, so that the next tap lands on a centred card.
    world().StepSeconds(1);
    TapLevel(1);
    EXPECT_EQ(State(LevelCard(0, 1)), "LevelLockedClick");
    // A refused tap must leave the click blocker off, or the map would be stuck.
    EXPECT_FALSE(Blocked());
    world().StepSeconds(0.5);
    TapLevel(0);
    world().StepSeconds(1);
    TapLevel(0);
    EXPECT_TRUE(Blocked());
    EXPECT_FALSE(Menu().canSelectLevel);
    EXPECT_EQ(G::state.selection.selectedLevel, 0);
    EXPECT_TRUE(R().loadingHolder->activeSelf());
    StepUntilSceneIs("LoadingScene", 2.2);
    EXPECT_EQ(Active(), "LoadingScene");
}

TEST_F(LevelSelectManagerTest, AFailedContentCheckGivesTheCardsAndTheMusicBack) {
    NotAFirstRun();
    Boot();
    // A downloadable location, with no content server in this run.
    G::state.levels.levelLocations[0][0] = 6;
    OpenMenu();
    OpenFirstWorld();
    TapLevel(0);
    // With no server the check gives up within the tap's own frame: the launch shows in what it
    // chose and in the notice, the cards are back at once.
    EXPECT_EQ(G::state.selection.sceneToLoad, "Level");
    EXPECT_EQ(CurrentPopUp(), "NoConnection");
    // Longer than the 2 s curtain, so a launch still under way would have left the main menu by
    // now.
    world().StepSeconds(3);
    EXPECT_EQ(Active(), "MainMenu");
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(Menu().canSelectLevel);
    // No launch may be left pending, or it could still go through after the notice.
    EXPECT_FALSE(Menu().launchPending());
    EXPECT_TRUE(world().LogContains("the map is usable again"));
}

TEST_F(LevelSelectManagerTest, TheReturnFromALevelPlaysTheLevelUnlockOnTheMap) {
    Boot();
    // The tables already hold the second level as open; the pending unlock tells the map to show
    // it locked first and then play the change.
    SecondLevelOpen();
    G::state.flow.returnedFromGameplay = true;
    G::state.flow.playLoadingDepartAnimation = true;
    G::state.flow.alreadyEnteredLevelSelectPhase = true;
    G::state.selection.selectedWorld = 0;
    G::state.selection.selectedLevel = 0;
    // The part before "#" is the world and the part after it the level, each an index and a flag
    // for an unlock. Here world 0 has none and level 1 has one.
    G::state.flow.worldLevelUnlock = "0_0#1_1";
    // Taken before the scene loads, so the times below include the menu's start-up.
    const double start = world().engine().time().time;
    world().LoadScene("MainMenu");
    // A single step, to catch the first frame of the map before anything has played.
    world().Step();
    engine::GameObject* card = LevelCard(0, 1);
    auto* face = card->GetComponent<LevelInterface>();
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(CurrentMenu(), "LevelSelect");
    EXPECT_EQ(R().worldLevelAnimator->GetCurrentStateName(), "WorldsToLevels") << "the map shows the levels";
    EXPECT_TRUE(R().levelsScrollRectsHolder->GetChild(0)->activeInHierarchy());
    EXPECT_TRUE(face->lockedHolder->activeSelf());
    EXPECT_FALSE(face->unlockedHolder->activeSelf());
    EXPECT_EQ(LevelsStrip(0)->currentElement, 1) << "the map is centred on the new card";
    EXPECT_TRUE(R().loadingHolder->activeSelf()) << "the curtain lifts";
    // The idle animations start between 0.50 and 0.54 s. The unlocking card must go to its locked
    // idle, although its stars already say open.
    StepTo(start, 0.50);
    EXPECT_NE(State(card), "LevelLockedIdle");
    StepTo(start, 0.54);
    EXPECT_EQ(State(card), "LevelLockedIdle") << "the idle pass of the return leaves the unlocking card alone";
    EXPECT_EQ(State(LevelCard(0, 0)), "LevelUnlockedIdle");
    StepTo(start, 0.82);
    EXPECT_FALSE(R().loadingHolder->activeSelf());
    StepTo(start, 1.90);
    // The pending text stays until the unlock animation starts between 1.90 and 1.94 s; clearing
    // it then keeps the unlock from playing twice.
    EXPECT_EQ(G::state.flow.worldLevelUnlock, "0_0#1_1");
    EXPECT_EQ(State(card), "LevelLockedIdle");
    StepTo(start, 1.94);
    EXPECT_EQ(State(card), "LevelLockedUnlocked");
    EXPECT_TRUE(G::state.flow.worldLevelUnlock.empty());
    StepTo(start, 3.60);
    EXPECT_TRUE(Blocked());
    // A wait ends on a frame, not at an exact time, so the total may run over by a few frames.
    StepTo(start, 3.62 + 3 * testing_support::TestWorld::kFrame);
    EXPECT_FALSE(Blocked()) << "3.62 s in all";
    EXPECT_TRUE(face->unlockedHolder->activeSelf());
    EXPECT_FALSE(face->lockedHolder->activeSelf());
}

TEST_F(LevelSelectManagerTest, AWorldUnlockPlaysOnTheWorldsStripWithItsEvent) {
    Boot();
    // Opens the second world by its first level; without this its card would stand for a locked
    // world.
    G::state.levels.levelStars[1][0] = 0;
    G::state.flow.returnedFromGameplay = true;
    G::state.flow.playLoadingDepartAnimation = true;
    G::state.flow.alreadyEnteredLevelSelectPhase = true;
    // World 1 unlocks, with level 0 of it as the level part.
    G::state.flow.worldLevelUnlock = "1_1#0_1";
    const double start = world().engine().time().time;
    world().LoadScene("MainMenu");
    world().Step();
    // Drops what the start-up sent, so the analytics event counted below comes from the unlock.
    plugin().ClearRequests();
    engine::GameObject* card = R().worldsScrollRectHolder->GetChild(1);
    auto* face = card->GetComponent<WorldInterface>();
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(G::state.selection.selectedWorld, 1);
    EXPECT_EQ(R().worldsScrollRectHolder->GetComponent<ScrollRectSnapController>()->currentElement, 1);
    EXPECT_EQ(State(card), "WorldLockedIdle");
    EXPECT_TRUE(face->lockedElementsHolder->activeSelf());
    EXPECT_FALSE(face->unlockedElementsHolder->activeSelf());
    // The sequence in pairs of checks: the animation begins at about 1.4 s, the event is sent and
    // the face swapped at about 3.1 s, the pending text is cleared at about 3.3 s and the blocker
    // lifts after 5.0 s.
    StepTo(start, 1.38);
    EXPECT_EQ(State(card), "WorldLockedIdle");
    StepTo(start, 1.42);
    EXPECT_EQ(State(card), "WorldLockedUnlocked");
    StepTo(start, 3.08);
    EXPECT_EQ(plugin().CountOf("FlurryEvent"), 0);
    StepTo(start, 3.12);
    ASSERT_EQ(plugin().CountOf("FlurryEvent"), 1);
    // The event counts worlds from 1, so index 1 is reported as 2.
    EXPECT_EQ(plugin().requests().back().args, engine::PluginArgs{"WorldUnlocked#World#2"});
    EXPECT_TRUE(face->unlockedElementsHolder->activeSelf());
    EXPECT_FALSE(face->lockedElementsHolder->activeSelf());
    StepTo(start, 3.28);
    EXPECT_EQ(G::state.flow.worldLevelUnlock, "1_1#0_1");
    StepTo(start, 3.32);
    EXPECT_TRUE(G::state.flow.worldLevelUnlock.empty());
    StepTo(start, 4.98);
    EXPECT_TRUE(Blocked());
    // Each of the four waits ends on the first frame after it.
    StepTo(start, 5.0 + 4 * testing_support::TestWorld::kFrame);
    EXPECT_FALSE(Blocked()) << "5.0 s in all";
}

TEST_F(LevelSelectManagerTest, AWorldEarnedAtStartUpWaitsForTheStartButton) {
    NotAFirstRun();
    Boot();
    G::state.levels.levelStars[1][0] = 0;
    G::state.flow.worldLevelUnlock = "1_1#0_1";
    // This flag holds the animation back until the map is opened; with no return from a level, the
    // menu starts on its main page, where the card can't be seen.
    G::state.flow.playWorldUnlockedOnStart = true;
    OpenMenu();
    world().StepSeconds(1);
    // A full second without the blocker shows that opening the menu alone does not start the
    // animation.
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(G::state.flow.worldLevelUnlock, "1_1#0_1");
    TapStart();
    // Past the 0.64 s of the start button's road, when the map is open and the unlock begins.
    world().StepSeconds(0.7);
    EXPECT_TRUE(Blocked());
    // Cleared once used, so the same unlock isn't held for a later start.
    EXPECT_FALSE(G::state.flow.playWorldUnlockedOnStart);
    world().StepSeconds(5.0);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(G::state.flow.worldLevelUnlock.empty());
}

TEST_F(LevelSelectManagerTest, APendingUnlockThatNamesNothingIsDroppedAndTheMapStaysUsable) {
    Boot();
    G::state.flow.returnedFromGameplay = true;
    G::state.flow.alreadyEnteredLevelSelectPhase = true;
    // World 9 and level 99 lie outside the tables. The unlock must be dropped before the click
    // blocker goes on, since no animation would ever end to lift it.
    G::state.flow.worldLevelUnlock = "9_0#99_1";
    OpenMenu();
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(G::state.flow.worldLevelUnlock.empty());
    EXPECT_TRUE(world().LogContains("names nothing on the map"));
}

struct StoryTapCase {
    const char* what;
    // World and level together give the last story position played; `chosen` says whether the tap
    // should launch.
    int lastWorld;
    int lastLevel;
    bool chosen;
};

// A story level launches if it comes after the last one played, by world first and then by level.
// The tapped level is (0, 1): after (0, 0) it launches, while (0, 1), (0, 3) and (1, 0) refuse it.
TEST_F(LevelSelectManagerTest, AStoryLevelIsChosenOnceInOrderAndALocationZeroTakesTheLastStoryLocation) {
    // The refused taps first: the one that is chosen launches the level.
    const StoryTapCase cases[] = {
        {"this very level played", 0, 1, false},
        {"a later level of this world played", 0, 3, false},
        {"a later world's story played", 1, 0, false},
        {"an earlier level of this world played", 0, 0, true},
    };
    NotAFirstRun();
    Boot();
    SecondLevelOpen();
    G::state.levels.levelTypes[0][1] = G::kStoryMode;
    G::state.levels.levelLocations[0][1] = 0;
    // The last entry counts, so location 0 becomes 5 and not 2.
    G::state.story.storyLocations = {"2", "5"};
    OpenMenu();
    OpenFirstWorld();
    ScrollRectSnapController* strip = LevelsStrip(0);
    TapLevel(1);
    world().StepSeconds(1);
    ASSERT_EQ(strip->currentElement, 1);
    for (const StoryTapCase& c : cases) {
        G::state.story.lastPlayedStoryWorld = c.lastWorld;
        G::state.story.lastPlayedStoryLevel = c.lastLevel;
        // Reset for each case, so a value left by an earlier tap can't satisfy the checks.
        G::state.selection.locationIndex = -1;
        G::state.selection.sceneToLoad.clear();
        // A refused tap must leave the cards usable; otherwise the next case would test nothing.
        ASSERT_TRUE(Menu().canSelectLevel) << c.what;
        TapLevel(1);
        // Mode and location are filled in even for a refused tap, so sceneToLoad is what tells a
        // launch from a refusal.
        EXPECT_EQ(G::state.selection.gameMode, G::kStoryMode) << c.what;
        EXPECT_EQ(G::state.selection.locationIndex, 5) << c.what << ": the last story location";
        // Chosen, the level is launched (its content check, with no server here, gives up at once).
        EXPECT_EQ(G::state.selection.sceneToLoad == "Level", c.chosen) << c.what;
    }
}

TEST_F(LevelSelectManagerTest, ALocationZeroLevelBeforeAnyStoryLocationStillStarts) {
    NotAFirstRun();
    Boot();
    G::state.levels.levelLocations[0][0] = 0;
    // With no entry there is no last story location to take, so the lookup must not read from the
    // empty list.
    G::state.story.storyLocations.clear();
    OpenMenu();
    OpenFirstWorld();
    TapLevel(0);
    EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "before any story chose a location"));
    // Selection stays locked because the launch goes on, unlike the failed check above, which
    // gives the cards back.
    EXPECT_FALSE(Menu().canSelectLevel) << "the content check resolves the 0 itself";
}

struct SlotCase {
    bool hasAd;
    int adIndex;
    bool otherStore;
    int level;
    int slot;
};

// The ad cell takes a place in the strip: with it at 2, levels 0 and 1 keep their slots, level 2
// moves to 3 and level 5 to 6. When isAmazon is set no cell is counted, and level 5 stays at 5.
TEST(LevelSelectManagerSlots, ALevelCardStandsOneSlotOnFromTheAdCell) {
    const SlotCase cases[] = {
        {false, -1, false, 3, 3}, {true, 2, false, 0, 0}, {true, 2, false, 1, 1},
        {true, 2, false, 2, 3},   {true, 2, false, 5, 6}, {true, 2, true, 5, 5},
    };
    ScrollRectSnapController strip;
    for (const SlotCase& c : cases) {
        strip.hasNativeAd = c.hasAd;
        strip.nativeAdIndex = c.adIndex;
        G::state.platform.isAmazon = c.otherStore;
        EXPECT_EQ(LevelSelectManager::LevelSlot(strip, c.level), c.slot) << c.level << " ad at " << c.adIndex;
    }
    // The flag is global and would otherwise carry over into later tests.
    G::state.platform.isAmazon = false;
}

// ---- Card faces.

struct StarCase {
    const char* what;
    int stars;
    int points;
    int difficulty;
    float fills[5];      // -1: untouched (as the card was built)
    bool darker[5];
    const char* toNext;  // nullptr: the points group is hidden
};

TEST_F(LevelSelectManagerTest, LevelCardsShowTheirStarsAndThePointsToTheNextStar) {
    Boot();
    // A star fills by the points between its threshold and the one before: 2500 gives the third
    // star (2500 - 2000) / (3000 - 2000) = 0.5 and leaves 500 to go. With no points the first star
    // lacks the full 1000.
    G::state.configuration.starValuesLevel1 = {1000, 2000, 3000, 4000, 5000};
    const StarCase cases[] = {
        {"no stars, no points", 0, 0, 0, {0, -1, -1, -1, -1}, {true, false, false, false, false}, "1 000"},
        {"two stars and half way to the third", 2, 2500, 0, {1, 1, 0.5f, -1, -1}, {false, false, true, false, false}, "500"},
        {"five stars far above", 5, 99999, 0, {1, 1, 1, 1, 1}, {false, false, false, false, false}, nullptr},
        {"a difficulty with no table", 1, 1200, 7, {-1, -1, -1, -1, -1}, {false, false, false, false, false}, "0"},
    };
    const size_t n = sizeof(cases) / sizeof(cases[0]);
    // The cases are written to the first levels of world 0, one each, so that row must be long
    // enough.
    ASSERT_GE(G::state.levels.levelStars[0].size(), n);
    for (size_t l = 0; l < n; ++l) {
        G::state.levels.levelStars[0][l] = cases[l].stars;
        G::state.levels.levelPoints[0][l] = cases[l].points;
        G::state.levels.levelStarsDifficulty[0][l] = cases[l].difficulty;
        // Mode 0 for all of them, because story cards hide the points group checked below.
        G::state.levels.levelTypes[0][l] = 0;
    }
    // What the builder drew before the faces were filled, to tell untouched stars.
    OpenMenu();
    for (size_t l = 0; l < n; ++l) {
        const StarCase& c = cases[l];
        auto* face = LevelCard(0, static_cast<int>(l))->GetComponent<LevelInterface>();
        engine::Image* stars[5] = {face->star1FillImage.get(), face->star2FillImage.get(), face->star3FillImage.get(),
                                   face->star4FillImage.get(), face->star5FillImage.get()};
        for (int s = 0; s < 5; ++s) {
            // The fill an untouched star has from the builder: full if earned, empty if not.
            const float built = s < c.stars ? 1.0f : 0.0f;
            EXPECT_NEAR(stars[s]->fillAmount(), c.fills[s] < 0 ? built : c.fills[s], 1e-5) << c.what << " star " << s + 1;
            // A red channel under 0.9 marks the darker tint, which falls on the star being filled.
            EXPECT_EQ(stars[s]->color().r < 0.9f, c.darker[s]) << c.what << " star " << s + 1;
        }
        if (c.toNext) {
            EXPECT_TRUE(face->pointsToNextStarHolder->activeSelf()) << c.what;
            EXPECT_EQ(face->remainingPointsToNextStarNumberText->text(), c.toNext) << c.what;
        } else {
            EXPECT_FALSE(face->pointsToNextStarHolder->activeSelf()) << c.what;
        }
    }
}

TEST_F(LevelSelectManagerTest, StoryCardsHideTheirPointsAndAPlayedOneItsButtonAndStars) {
    Boot();
    G::state.levels.levelTypes[0][0] = G::kStoryMode;
    // Both cards are story levels and differ by stars: 0 is open and unplayed, 5 is played.
    G::state.levels.levelStars[0][0] = 0;
    G::state.levels.levelTypes[0][1] = G::kStoryMode;
    G::state.levels.levelStars[0][1] = 5;
    G::state.levels.levelPoints[0][1] = 5000;
    OpenMenu();
    auto* fresh = LevelCard(0, 0)->GetComponent<LevelInterface>();
    auto* played = LevelCard(0, 1)->GetComponent<LevelInterface>();
    EXPECT_FALSE(fresh->pointsToNextStarHolder->activeSelf());
    EXPECT_TRUE(fresh->playButtonGameObject->activeSelf());
    EXPECT_TRUE(fresh->starsObjectsHolder->activeSelf());
    EXPECT_FALSE(played->pointsToNextStarHolder->activeSelf());
    EXPECT_FALSE(played->playButtonGameObject->activeSelf());
    EXPECT_FALSE(played->starsObjectsHolder->activeSelf());
}

TEST_F(LevelSelectManagerTest, WorldCardsShowTheirTotalsOrTheirRequirement) {
    Boot();
    // Starts from a fully locked world with alternating modes, so the totals depend on the few
    // levels set next.
    for (size_t l = 0; l < G::state.levels.levelStars[0].size(); ++l) {
        G::state.levels.levelStars[0][l] = -1;
        G::state.levels.levelTypes[0][l] = l % 2;
    }
    // 4 + 2 + 0 gives the 6 expected below; the -1 of locked levels must not be subtracted.
    G::state.levels.levelStars[0][0] = 4;
    G::state.levels.levelStars[0][1] = 2;
    G::state.levels.levelStars[0][2] = 0;
    G::state.levels.levelTypes[0][3] = G::kStoryMode;
    // The story level at index 3 has no stars to collect, so it is left out of the possible total
    // of five per level.
    const int starLevels = static_cast<int>(G::state.levels.levelStars[0].size()) - 1;
    OpenMenu();
    auto* open = R().worldsScrollRectHolder->GetChild(0)->GetComponent<WorldInterface>();
    auto* locked = R().worldsScrollRectHolder->GetChild(1)->GetComponent<WorldInterface>();
    EXPECT_EQ(open->collectedStarsNumberText->text(), "6");
    EXPECT_EQ(open->totalStarsNumberForThisWorld->text(), "/" + std::to_string(5 * starLevels));
    EXPECT_EQ(Menu().totalPlayerStars, 6);
    EXPECT_EQ(locked->totalStarsCollected->text(), "6");
    // A locked world shows the player's total against its requirement: "6" beside "/" and the
    // number from the table.
    EXPECT_EQ(locked->collectedStarsRequiredStars->text(), "/" + std::to_string(G::state.levels.worldRequirements[1]));
    // Two modes among the open levels: two icons uncovered.
    int uncovered = 0;
    for (int k = 0; k < open->gameplayIconsHolder->childCount(); ++k)
        uncovered += open->gameplayIconsHolder->GetChild(k)->Find("CoverImage")->gameObject()->activeSelf() ? 0 : 1;
    EXPECT_EQ(uncovered, 2);
    // A locked world's cards hide their requirement.
    EXPECT_FALSE(LevelCard(1, 0)->GetComponent<LevelInterface>()->levelRequirementsHolder->activeSelf());
}

TEST_F(LevelSelectManagerTest, EqualStarThresholdsAndALocationZeroLevelWithoutAStoryAreHandled) {
    Boot();
    // The second star spans 1000 to 1000, a width of zero that can't be divided by, so it shows
    // full. The fourth spans 1000 to 2000, and 1500 points fill half of it.
    G::state.configuration.starValuesLevel1 = {1000, 1000, 1000, 2000, 2000};
    G::state.levels.levelStars[0][0] = 4;
    G::state.levels.levelPoints[0][0] = 1500;
    G::state.levels.levelStarsDifficulty[0][0] = 0;
    // With no story location to stand in for the 0, the card must still be drawn, with a log
    // entry.
    G::state.levels.levelLocations[0][1] = 0;
    G::state.levels.levelTypes[0][1] = 0;
    G::state.levels.levelStars[0][1] = 0;
    G::state.story.storyLocations.clear();
    OpenMenu();
    auto* face = LevelCard(0, 0)->GetComponent<LevelInterface>();
    EXPECT_FLOAT_EQ(face->star2FillImage->fillAmount(), 1);
    EXPECT_FLOAT_EQ(face->star4FillImage->fillAmount(), 0.5f);
    EXPECT_TRUE(world().LogContains("star thresholds of a level are equal"));
    EXPECT_TRUE(world().LogContains("no story location yet"));
}

struct PointsCase {
    int points;
    const char* text;
};

// Below 1000 the number is printed as it is, negatives included. From there the last three digits
// become zeros, never rounded up: 1999 gives "1 000". From a million the thousands keep three
// digits, so 1050321 gives "1 050 000".
TEST(LevelSelectManagerPoints, ThePointsTextCutsToWholeThousands) {
    const PointsCase cases[] = {{0, "0"},           {999, "999"},         {950, "950"},         {1000, "1 000"},
                                {1001, "1 000"},    {1999, "1 000"},      {25500, "25 000"},    {999999, "999 000"},
                                {1000000, "1 000 000"}, {1050321, "1 050 000"}, {2345678, "2 345 000"}, {-40, "-40"}};
    for (const PointsCase& c : cases) EXPECT_EQ(LevelSelectManager::FormatPointsText(c.points), c.text) << c.points;
}

}  // namespace
