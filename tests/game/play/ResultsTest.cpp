// The end of a play on the real level scene: stars, points, unlocks, coins and the story record
// stored when the play ends; the results panel; buying the next star; doubling the coins; and the
// three ways out with the interstitial, the next level's search and the rate prompt.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <utility>
#include <vector>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/plugin/PluginBridge.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/state/KestrovaCMS.h"
#include "platform/headless/plugin/RecordingPlugin.h"
#include "protocol/PluginProtocol.h"
#include "tests/game/play/LevelPlayFixture.h"

using game::GameplayManager;
using namespace play_tests;

namespace {

constexpr std::array<int, 5> kStars{1000, 2500, 5000, 8000, 12000};
constexpr std::array<int, 5> kPrices{50, 60, 70, 80, 90};

// ---------------------------------------------------------------- counting stars

struct StarCase {
    int oldStars, levelPoints, score;
    bool table;
    bool counted;
    int newStars;
    const char* text;
    int toNext;
    int price;
    bool five;
};

TEST(ResultsStars, StarsPointsToNextAndThePriceOfTheNextStar) {
    const StarCase cases[] = {
        // A first play below the first threshold: the first star's price falls with the points.
        {0, 0, 500, true, true, 0, "0", 500, 50 - 25, false},
        {0, 0, 999, true, true, 0, "0", 1, 50 - 49, false},
        // Exactly on a threshold: that star is won and the next costs its full price.
        {0, 0, 1000, true, true, 1, "1", 1500, 60, false},
        {0, 0, 3000, true, true, 2, "2", 2000, 70 - 14, false},
        // A replay that wins no star: the points toward the next one count.
        {1, 1200, 500, true, true, 1, "1", 800, 60 - 28, false},
        {2, 2600, 2500, true, true, 3, "3", 2900, 80 - 2, false},
        // All five at once.
        {0, 0, 20000, true, true, 5, "5", -1, -1, true},
        {4, 9000, 3000, true, true, 5, "5", -1, -1, true},
        // A five-star level counts nothing more.
        {5, 12000, 999, true, false, 0, "5", -1, -1, false},
        // No star table for the level's difficulty: nothing shown, nothing counted.
        {1, 1200, 500, false, false, 0, "", -1, -1, false},
    };
    for (const StarCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldStars << " stars, " << c.levelPoints << " + " << c.score);
        const auto r = GameplayManager::CountStars(c.oldStars, c.levelPoints, c.score, c.table ? &kStars : nullptr, kPrices);
        EXPECT_EQ(r.counted, c.counted);
        EXPECT_EQ(r.newStars, c.newStars);
        EXPECT_EQ(r.starsText, c.text);
        EXPECT_EQ(r.pointsToNextStar, c.toNext);
        EXPECT_EQ(r.starFillPrice, c.price);
        EXPECT_EQ(r.fiveStars, c.five);
    }
}

TEST(ResultsStars, EqualThresholdsAndPointsNearTheLimitCountSafely) {
    struct Edge {
        const char* what;
        std::array<int, 5> thresholds;
        int oldStars, levelPoints, score;
        int newStars, toNext, price;
        bool five;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    const Edge cases[] = {
        // A stored star count above what the stored points reach, on a star of no span.
        {"a star without a span", {1000, 1000, 5000, 8000, 12000}, 1, 0, 10, 0, 990, 0, false},
        {"every threshold zero", {0, 0, 0, 0, 0}, 0, 0, 0, 5, -1, -1, true},
        {"stored points near the limit", kStars, 4, kMax - 5, 100, 5, -1, -1, true},
        {"stored points at the limit, a first star", kStars, 0, kMax, 0, 5, -1, -1, true},
    };
    for (const Edge& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = GameplayManager::CountStars(c.oldStars, c.levelPoints, c.score, &c.thresholds, kPrices);
        EXPECT_EQ(r.newStars, c.newStars);
        EXPECT_EQ(r.pointsToNextStar, c.toNext);
        EXPECT_EQ(r.starFillPrice, c.price);
        EXPECT_EQ(r.fiveStars, c.five);
    }
}

class ResultsTest : public LevelPlayFixture {
protected:
    void TearDown() override {
        engine::PluginBridge::Install(nullptr);
        game::KestrovaCMS::ResetStatics();
        LevelPlayFixture::TearDown();
        plugin.reset();
    }

    void Configure() override {
        LevelPlayFixture::Configure();
        // Two worlds of six and three levels; world 1 opens at 9 stars.
        GV::state.levels.levelTypes = {{0, 0, 0, 0, 0, 0}, {0, 0, 0}};
        GV::state.levels.levelFlipes = {{0, 0, 0, 0, 0, 0}, {0, 0, 0}};
        GV::state.levels.levelLocations = {{1, 2, 3, 1, 2, 3}, {1, 2, 3}};
        GV::state.levels.levelPoints = {{3000, 0, 0, 0, 0, 0}, {0, 0, 0}};
        GV::state.levels.levelStars = {{3, 0, -1, -1, -1, -1}, {-1, -1, -1}};
        GV::state.levels.levelStarsDifficulty = {{0, 0, 0, 0, 0, 0}, {0, 0, 0}};
        GV::state.levels.storyLevelXmls = {{"", "", "", "", "", ""}, {"", "", ""}};
        GV::state.levels.worldRequirements = {0, 9};
        GV::state.configuration.starValuesLevel1 = kStars;
        GV::state.configuration.fillStarPrices = kPrices;
        GV::state.levels.totalPlayerStars = 3;
        GV::state.progress.coins = 100;
        engine::PlayerPrefs::SetString("Difficulties_World0", "0,0,0,0,0,0");
    }

    // The level scene again, with the ad bridge and a loading scene to leave for.
    void Start(int mode = 0, int width = 1920, int height = 1080) {
        engine::PluginBridge::Install(nullptr);
        game::KestrovaCMS::ResetStatics();
        LevelScene how;
        how.width = width;
        how.height = height;
        StartPlay(mode, how);
        plugin = std::make_unique<engine::RecordingPlugin>(world->engine());
        engine::PluginBridge::Install(plugin.get());
        world->engine().CreateObject("KestrovaCMS")->AddComponent<game::KestrovaCMS>();
        world->AddScene("LoadingScene", [](engine::Scene& scene) { scene.CreateObject("Loading"); });
        world->Step();
        plugin->ClearRequests();
    }

    // The play ends with this score and these coins.
    void End(int points, int coins) {
        play->score = points;
        play->coinsCollected = coins;
        play->GameOver();
    }

    void ToPanelEnd() { world->StepSeconds(8); }

    engine::Image* Star(int k) { return registry().levelFinishedStars[k].get(); }
    std::string Text(const engine::Ref<engine::Text>& t) { return t->text(); }
    float X(const engine::Ref<engine::GameObject>& o) {
        return dynamic_cast<engine::RectTransform*>(o->transform())->anchoredPosition().x;
    }
    engine::Button* Finish(const engine::Ref<engine::GameObject>& o) {
        return o->GetChild(0)->GetChild(0)->GetComponent<engine::Button>();
    }
    // The player's press of a button of the panel: a quick tap on its middle.
    void TapButton(const engine::Button* button) {
        ASSERT_NE(button, nullptr);
        Press(ScreenOf(button->gameObject()), 0);
    }
    // The screen rectangle an element of the interface covers.
    static engine::Rect ScreenRect(const engine::GameObject* o) {
        auto* rect = dynamic_cast<const engine::RectTransform*>(o->transform());
        const auto c = rect->GetWorldCorners();
        const engine::Vector2 a = rect->canvas()->WorldToScreenPoint(c[0]), b = rect->canvas()->WorldToScreenPoint(c[2]);
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // The screen rectangle an element covers with everything drawn under it.
    static engine::Rect DrawnRect(const engine::GameObject* o) {
        engine::Rect all = ScreenRect(o);
        for (int i = 0; i < o->childCount(); ++i) {
            const engine::GameObject* child = o->GetChild(i);
            if (!child->activeSelf()) continue;
            const engine::Rect r = DrawnRect(child);
            const float x = std::min(all.x, r.x), y = std::min(all.y, r.y);
            all = {x, y, std::max(all.xMax(), r.xMax()) - x, std::max(all.yMax(), r.yMax()) - y};
        }
        return all;
    }
    static bool Inside(const engine::Rect& a, const engine::Rect& screen) {
        return a.x >= screen.x && a.y >= screen.y && a.xMax() <= screen.xMax() && a.yMax() <= screen.yMax();
    }
    static bool Apart(const engine::Rect& a, const engine::Rect& b) {
        return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
    }
    int Interstitials() { return plugin->CountOf(std::string(protocol::ShowInterstitial)); }

    std::unique_ptr<engine::RecordingPlugin> plugin;
};

// ---------------------------------------------------------------- what a play stores

TEST_F(ResultsTest, APlayStoresWhatItEarnsWhenItEndsAndOnlyOnce) {
    Start();
    GV::state.story.firstStoryCompleted = false;
    End(2000, 9);
    // Stored at once, before the panel even shows.
    EXPECT_EQ(GV::state.levels.levelPoints[0][1], 2000);
    EXPECT_EQ(GV::state.levels.levelStars[0][1], 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("StarsPoints_World0").substr(0, 14), "3000,3#2000,1#");
    EXPECT_EQ(GV::state.progress.coins, 109);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 109);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstStoryCompleted"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Difficulties_World0"), "0,1,0,0,0,0");
    EXPECT_TRUE(play->gamePaused);
    EXPECT_FALSE(GameplayManager::gameStarted);
    EXPECT_EQ(Text(registry().gameOverScoreText), "2 000");
    EXPECT_FALSE(registry().gameOverPanel->activeSelf());
    // A second end (the clock, a late find) changes nothing.
    play->GameOver();
    EXPECT_EQ(GV::state.levels.levelPoints[0][1], 2000);
    EXPECT_EQ(GV::state.progress.coins, 109);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Difficulties_World0"), "0,1,0,0,0,0");
    world->StepSeconds(1.1);
    EXPECT_TRUE(registry().gameOverPanel->activeSelf());
}

TEST_F(ResultsTest, TheObjectCountDifficultyRisesOverThreePlaysAndThenStays) {
    const char* expected[] = {"0,1,0,0,0,0", "0,2,0,0,0,0", "0,2,0,0,0,0"};
    for (const char* record : expected) {
        Start();
        End(100, 1);
        EXPECT_EQ(engine::PlayerPrefs::GetString("Difficulties_World0"), record);
    }
}

TEST_F(ResultsTest, ThreeStarsOpenTheNextLevelAndAWorldUnlockWinsOverIt) {
    Start();
    End(5000, 5);
    EXPECT_EQ(GV::state.levels.levelStars[0][1], 3);
    EXPECT_EQ(GV::state.levels.levelStars[0][2], 0);
    EXPECT_EQ(GV::state.flow.worldLevelUnlock, "0_0#2_1");
    EXPECT_EQ(GV::state.levels.totalPlayerStars, 6);
    EXPECT_EQ(GV::state.levels.levelStars[1][0], -1);

    // With 9 stars in all, the same play also opens world 1, whose unlock is the one the map plays.
    GV::state.levels.levelStars = {{3, 0, -1, -1, -1, -1}, {-1, -1, -1}};
    GV::state.levels.levelPoints = {{3000, 0, 0, 0, 0, 0}, {0, 0, 0}};
    GV::state.levels.levelStars[0][3] = 3;  // a level with stars of its own
    Start();
    End(5000, 5);
    EXPECT_EQ(GV::state.levels.levelStars[0][2], 0);
    EXPECT_EQ(GV::state.levels.totalPlayerStars, 9);
    EXPECT_EQ(GV::state.levels.levelStars[1][0], 0);
    EXPECT_EQ(GV::state.flow.worldLevelUnlock, "1_1#0_1");
}

TEST_F(ResultsTest, AFiveStarReplayAddsNoPointsButPaysItsCoins) {
    GV::state.levels.levelStars[0][1] = 5;
    GV::state.levels.levelPoints[0][1] = 12000;
    Start();
    End(3000, 7);
    EXPECT_EQ(GV::state.levels.levelPoints[0][1], 12000);
    EXPECT_EQ(GV::state.levels.levelStars[0][1], 5);
    EXPECT_EQ(GV::state.progress.coins, 107);
    ToPanelEnd();
    EXPECT_EQ(Text(registry().gameOverStarsCollectedText), "5");
    EXPECT_FALSE(registry().pointsToNextStarHolder->activeSelf());
    EXPECT_FALSE(registry().fillStarInterfaceHolder->activeSelf());
    EXPECT_EQ(play->starFillPrice, -1);
    EXPECT_TRUE(registry().finishContinueButton->activeSelf()) << "five stars: Continue";
}

// ---------------------------------------------------------------- the panel

TEST_F(ResultsTest, ThePanelFillsTheStarsAndBringsInTheButtonsAndTheStarOffer) {
    Start();
    End(1200, 6);
    world->StepSeconds(1.1);
    EXPECT_TRUE(registry().gameOverPanel->activeSelf());
    EXPECT_FALSE(world->engine().Find("Canvas/GameplayPanel")) << "the play's screen goes";
    EXPECT_EQ(Text(registry().collectedCoinsText), "6");
    EXPECT_EQ(Text(registry().gameOverStarsCollectedText), "1");
    EXPECT_EQ(Text(registry().pointsLeftForNextStar), "1 000");  // 2500 - 1200 = 1300
    EXPECT_FLOAT_EQ(Star(0)->fillAmount(), 0);
    EXPECT_FALSE(registry().finishHomeButton->activeSelf());
    world->StepSeconds(2.2 + 1.2);
    EXPECT_FLOAT_EQ(Star(0)->fillAmount(), 1);
    EXPECT_TRUE(registry().levelStarFinishParticles[0]->activeSelf());
    world->StepSeconds(0.8);
    EXPECT_NEAR(Star(1)->fillAmount(), 200.0f / 1500, 0.01);
    world->StepSeconds(1.7);
    // One star: Home and Replay, wide apart.
    EXPECT_FALSE(registry().finishContinueButton->activeSelf());
    EXPECT_TRUE(registry().finishHomeButton->activeSelf());
    EXPECT_TRUE(registry().finishReplayButton->activeSelf());
    EXPECT_FLOAT_EQ(X(registry().finishHomeButton), -600);
    EXPECT_FLOAT_EQ(X(registry().finishReplayButton), 600);
    // 200 of 1500 toward star 2: 60 - 8 coins.
    EXPECT_EQ(play->starFillPrice, 52);
    EXPECT_TRUE(registry().fillStarInterfaceHolder->activeSelf());
    EXPECT_EQ(Text(registry().levelFinishedFillStarPriceText), "52");
}

TEST_F(ResultsTest, NoStarOfferWhenTheCoinsDoNotCoverIt) {
    GV::state.progress.coins = 40;
    Start();
    End(1200, 6);  // 46 coins, price 52
    ToPanelEnd();
    EXPECT_FALSE(registry().fillStarInterfaceHolder->activeSelf());
}

TEST_F(ResultsTest, BuyingAStarStoresCoinsStarAndPointsTogetherAndMayBringContinue) {
    GV::state.levels.levelPoints[0][1] = 2600;
    GV::state.levels.levelStars[0][1] = 2;
    Start();
    End(100, 2);  // 2700: still two stars, 200 of 2500 toward the third
    ToPanelEnd();
    ASSERT_TRUE(registry().fillStarInterfaceHolder->activeSelf());
    const int price = play->starFillPrice;
    EXPECT_EQ(price, 70 - 5);
    EXPECT_FALSE(registry().finishContinueButton->activeSelf());
    const int coins = GV::state.progress.coins;
    TapButton(registry().fillStarButton.get());
    // Stored in the same frame as the press.
    EXPECT_EQ(GV::state.progress.coins, coins - price);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), coins - price);
    EXPECT_EQ(GV::state.levels.levelStars[0][1], 3);
    EXPECT_EQ(GV::state.levels.levelPoints[0][1], 5000);
    EXPECT_EQ(GV::state.levels.levelStars[0][2], 0);
    EXPECT_EQ(GV::state.flow.worldLevelUnlock, "0_0#2_1");
    EXPECT_EQ(engine::PlayerPrefs::GetString("StarsPoints_World0").substr(0, 14), "3000,3#5000,3#");
    // A second press buys nothing more.
    TapButton(registry().fillStarButton.get());
    TapButton(registry().fillStarButton.get());
    EXPECT_EQ(GV::state.progress.coins, coins - price);
    world->StepSeconds(3);
    EXPECT_EQ(Text(registry().gameOverStarsCollectedText), "3");
    EXPECT_FLOAT_EQ(Star(2)->fillAmount(), 1);
    EXPECT_EQ(Text(registry().pointsLeftForNextStar), "3 000");
    // Three stars on a level with one after it: Continue in the middle.
    EXPECT_TRUE(registry().finishContinueButton->activeSelf());
    EXPECT_FLOAT_EQ(X(registry().finishContinueButton), 0);
    EXPECT_FLOAT_EQ(X(registry().finishHomeButton), -165);
    EXPECT_FLOAT_EQ(X(registry().finishReplayButton), 165);
}

TEST_F(ResultsTest, BuyingTheFirstStarSetsThePointsToItsThreshold) {
    Start();
    End(300, 1);
    ToPanelEnd();
    ASSERT_TRUE(registry().fillStarInterfaceHolder->activeSelf());
    EXPECT_EQ(play->starFillPrice, 50 - 15);
    TapButton(registry().fillStarButton.get());
    EXPECT_EQ(GV::state.levels.levelStars[0][1], 1);
    EXPECT_EQ(GV::state.levels.levelPoints[0][1], 1000);
    world->StepSeconds(2);
    EXPECT_EQ(Text(registry().pointsLeftForNextStar), "1 000");  // 1500
    EXPECT_FALSE(registry().finishContinueButton->activeSelf());
}

TEST_F(ResultsTest, TheDoubleCoinsButtonIsNotPressedTwiceWhileItsVideoRuns) {
    Start();
    End(1200, 6);
    world->StepSeconds(1.1);
    EXPECT_EQ(plugin->CountOf(std::string(protocol::IsVideoRewardAvailable)), 1) << "the offer is asked for";
    // The plug-in has a video: the offer comes.
    world->PostMessage("KestrovaCMS", "VideoRewardStatus", "Ready#9");
    ToPanelEnd();
    ASSERT_TRUE(registry().doubleCoinsInterfaceHolder->activeInHierarchy());
    auto* button = registry().doubleCoinsInterfaceHolder->FindDeep("DoubleCoinsButton")->GetComponent<engine::Button>();
    for (int i = 0; i < 3; ++i) TapButton(button);
    EXPECT_EQ(plugin->CountOf(std::string(protocol::ShowVideoReward)), 1);
    // No reward came: the button is there again once the play's time runs.
    world->StepSeconds(2);
    EXPECT_TRUE(button->enabled());
    TapButton(button);
    EXPECT_EQ(plugin->CountOf(std::string(protocol::ShowVideoReward)), 2);
    // The reward pays once, whatever the plug-in repeats.
    const int coins = GV::state.progress.coins;
    world->PostMessage("KestrovaCMS", "VideoRewardStatus", "Reward#9");
    world->PostMessage("KestrovaCMS", "VideoRewardStatus", "Reward#9");
    world->StepFrames(3);
    EXPECT_EQ(GV::state.progress.coins, coins + 6);
    world->StepSeconds(2);
    EXPECT_FALSE(button->enabled());
}

TEST_F(ResultsTest, FindTheDifferencesSplitViewIsUndoneForThePanel) {
    Start(GameplayManager::kFindTheDifference);
    ASSERT_FLOAT_EQ(engine::Camera::main()->rect().width, 0.5f);
    End(500, 2);
    world->StepSeconds(1.1);
    EXPECT_FLOAT_EQ(engine::Camera::main()->rect().width, 1);
    EXPECT_FALSE(play->findTheDifferenceCamera->activeSelf());
}

// ---------------------------------------------------------------- leaving

struct NextCase {
    const char* what;
    std::vector<std::vector<int>> types, stars;
    int world, level;
    int nextWorld, nextLevel;
    bool locked;
};

TEST(ResultsNextLevel, ContinuePassesOverPlayedStoriesAndStopsAtALockedWorld) {
    const NextCase cases[] = {
        {"next in the world", {{0, 0, 0}}, {{3, 0, -1}}, 0, 0, 0, 1, false},
        {"a played story is passed", {{0, 10, 0}}, {{3, 5, 0}}, 0, 0, 0, 2, false},
        {"an open story is next", {{0, 10, 0}}, {{3, 0, -1}}, 0, 0, 0, 1, false},
        {"into the next world", {{0, 0}, {0, 0}}, {{3, 3}, {0, -1}}, 0, 1, 1, 0, false},
        {"a played story at a world's start", {{0, 0}, {10, 0}}, {{3, 3}, {5, 0}}, 0, 1, 1, 1, false},
        {"the next world is locked", {{0, 0}, {0, 0}}, {{3, 5}, {-1, -1}}, 0, 1, 0, 0, true},
        {"the last level of the last world", {{0, 0}}, {{3, 5}}, 0, 1, 0, 0, true},
        {"stories to the end of the last world", {{0, 10, 10}}, {{3, 5, 5}}, 0, 0, 0, 0, true},
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.what);
        game::GlobalVariables::state.levels.levelTypes = c.types;
        game::GlobalVariables::state.levels.levelStars = c.stars;
        const auto next = GameplayManager::FindNextLevel(c.world, c.level);
        EXPECT_EQ(next.world, c.nextWorld);
        EXPECT_EQ(next.level, c.nextLevel);
        EXPECT_EQ(next.nextWorldLocked, c.locked);
    }
    game::GlobalVariables::ResetStatics();
}

TEST_F(ResultsTest, ContinueGoesOnToTheNextLevelWithOneInterstitialAndDropsThePendingUnlock) {
    Start();
    End(5000, 5);
    ASSERT_EQ(GV::state.flow.worldLevelUnlock, "0_0#2_1");
    ToPanelEnd();
    ASSERT_TRUE(registry().finishContinueButton->activeSelf());
    TapButton(Finish(registry().finishContinueButton));
    EXPECT_EQ(GV::state.selection.selectedWorld, 0);
    EXPECT_EQ(GV::state.selection.selectedLevel, 2);
    EXPECT_EQ(GV::state.selection.locationIndex, 3);
    EXPECT_TRUE(GV::state.flow.worldLevelUnlock.empty());
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_TRUE(registry().loadingHolder->activeSelf());
    EXPECT_FALSE(Finish(registry().finishHomeButton)->enabled());
    // Home during the curtain does nothing more.
    TapButton(Finish(registry().finishHomeButton));
    EXPECT_EQ(Interstitials(), 1);
    world->StepSeconds(1.05);
    EXPECT_EQ(world->engine().activeScene()->name(), "Level");
    world->StepSeconds(0.1);
    EXPECT_EQ(world->engine().activeScene()->name(), "LoadingScene");
    EXPECT_EQ(GV::state.selection.sceneToLoad, "Level");
    EXPECT_TRUE(GV::state.flow.playLoadingDepartAnimation);
}

TEST_F(ResultsTest, ContinueIntoALockedWorldIsHomeWithOneInterstitialAndKeepsTheUnlock) {
    GV::state.selection.selectedLevel = 5;
    GV::state.levels.levelStars[0][5] = 4;
    GV::state.levels.levelPoints[0][5] = 8000;
    engine::PlayerPrefs::SetString("Difficulties_World0", "0,0,0,0,0,0");
    GV::state.flow.worldLevelUnlock = "0_0#5_1";
    Start();
    End(4000, 5);  // five stars on the last level; world 1 needs 9, the total is 8
    ToPanelEnd();
    ASSERT_TRUE(registry().finishContinueButton->activeSelf());
    TapButton(Finish(registry().finishContinueButton));
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_EQ(GV::state.selection.selectedWorld, 0);
    EXPECT_EQ(GV::state.selection.selectedLevel, 0);
    EXPECT_EQ(GV::state.flow.worldLevelUnlock, "0_0#5_1");
    world->StepSeconds(1.2);
    EXPECT_EQ(GV::state.selection.sceneToLoad, "MainMenu");
}

TEST_F(ResultsTest, ReplayAndHomeAskForTheInterstitialOnlyFromTheResultsPanel) {
    Start();
    TapPause();
    world->StepSeconds(1.2);
    // Home from the pause pop-up: no interstitial.
    TapOnPausePanel("HomeButton");
    EXPECT_EQ(Interstitials(), 0);
    EXPECT_TRUE(registry().loadingHolder->activeSelf());
    world->StepSeconds(1.2);
    EXPECT_EQ(GV::state.selection.sceneToLoad, "MainMenu");

    Start();
    End(1200, 6);
    ToPanelEnd();
    TapButton(Finish(registry().finishReplayButton));
    TapButton(Finish(registry().finishReplayButton));
    EXPECT_EQ(Interstitials(), 1) << "Replay pressed twice: one exit";
    world->StepSeconds(1.2);
    EXPECT_EQ(GV::state.selection.sceneToLoad, "Level");

    GV::state.platform.isAmazon = true;
    Start();
    End(1200, 6);
    ToPanelEnd();
    TapButton(Finish(registry().finishHomeButton));
    EXPECT_EQ(Interstitials(), 0) << "none in the other store's edition";
}

TEST_F(ResultsTest, TheRatePromptComesOnceOnEnteringTheSecondWorld) {
    GV::state.selection.selectedLevel = 5;
    GV::state.levels.levelStars[0][5] = 4;
    GV::state.levels.levelPoints[0][5] = 8000;
    GV::state.levels.levelStars[0][3] = 3;
    GV::state.levels.levelStars[1][0] = 0;
    Start();
    End(4000, 5);
    ToPanelEnd();
    TapButton(Finish(registry().finishContinueButton));
    EXPECT_EQ(GV::state.selection.selectedWorld, 1);
    EXPECT_EQ(GV::state.selection.selectedLevel, 0);
    EXPECT_EQ(menus().currentPopUpMenu->gameObject(), registry().ratePopup.get());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Rate2"), 27);
    EXPECT_FALSE(registry().loadingHolder->activeSelf()) << "the prompt's buttons go on";
    // The prompt opens over the results panel: its answer is the player's next tap.
    TapButton(registry().ratePopup->FindDeep("NoButton")->GetComponent<engine::Button>());
    EXPECT_TRUE(registry().loadingHolder->activeSelf());
    world->StepSeconds(1.2);
    EXPECT_EQ(GV::state.selection.sceneToLoad, "Level");
}

TEST_F(ResultsTest, ARatePromptThatCannotOpenLeavesNoDeadButtonsAndNoKey) {
    GV::state.selection.selectedLevel = 5;
    GV::state.levels.levelStars[0][5] = 4;
    GV::state.levels.levelPoints[0][5] = 8000;
    GV::state.levels.levelStars[0][3] = 3;
    GV::state.levels.levelStars[1][0] = 0;
    Start();
    End(4000, 5);
    ToPanelEnd();
    // A pop-up still fading out as the player taps Continue: its shade is gone, but the rate
    // prompt cannot open over it.
    ASSERT_TRUE(menus().ShowPopUpMenu(registry().videoNotAvailablePanel.get()));
    menus().ClosePopUpMenu(registry().videoNotAvailablePanel.get());
    world->Step();
    ASSERT_TRUE(menus().popupOpened);
    TapButton(Finish(registry().finishContinueButton));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Rate2"));
    EXPECT_TRUE(registry().loadingHolder->activeSelf()) << "on to the next level at once";
}

}  // namespace

#include <filesystem>

#include "platform/sdl/video/SdlRenderer.h"

namespace {

// Pictures of the results panel under the build folder, for a person to judge: a first play
// with its star offer and the double-coins offer, a five-star replay, a story's end.
TEST_F(ResultsTest, ResultsPanelRenders) {
    auto renderer = engine::SdlRenderer::CreateOffscreen(1920, 1080);
    ASSERT_TRUE(renderer);
    const std::filesystem::path screens = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
    std::filesystem::create_directories(screens);
    struct Shot { const char* name; int stars, points, score, coins; };
    const Shot shots[] = {{"results-first-play", 0, 0, 3400, 11}, {"results-five-stars", 5, 12000, 2500, 8}};
    for (const Shot& s : shots) {
        GV::state.levels.levelStars[0][1] = s.stars;
        GV::state.levels.levelPoints[0][1] = s.points;
        Start();
        End(s.score, s.coins);
        world->StepSeconds(1.1);
        world->PostMessage("KestrovaCMS", "VideoRewardStatus", "Ready#9");
        ToPanelEnd();
        renderer->RenderFrame(world->engine());
        EXPECT_TRUE(renderer->SavePng((screens / (std::string(s.name) + ".png")).string()));
        // What the panel must show: its buttons and offers whole on the screen, none over
        // another, all below the stars.
        SCOPED_TRACE(s.name);
        std::vector<std::pair<std::string, engine::Rect>> shown;
        for (const auto& o : {registry().finishHomeButton, registry().finishContinueButton, registry().finishReplayButton,
                              registry().fillStarInterfaceHolder, registry().doubleCoinsInterfaceHolder})
            if (o && o->activeInHierarchy()) shown.emplace_back(o->name(), ScreenRect(o.get()));
        ASSERT_GE(shown.size(), 2u);
        const engine::Rect stars = ScreenRect(registry().starsHolder.get());
        for (size_t i = 0; i < shown.size(); ++i) {
            const engine::Rect& a = shown[i].second;
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.xMax() <= 1920 && a.yMax() <= 1080) << shown[i].first;
            EXPECT_LT(a.yMax(), stars.y) << shown[i].first << " below the stars";
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const engine::Rect& b = shown[j].second;
                const bool apart = a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
                EXPECT_TRUE(apart) << shown[i].first << " and " << shown[j].first;
            }
        }
    }
}

// The two offers on screens of every shape, and on a window that changes shape under them: after
// a play found by taps, each shows whole on the screen, clear of the board, of the finish buttons
// and of the other, and takes a tap on its button. The pictures are for a person to judge.
TEST_F(ResultsTest, TheOffersShowWholeBesideOrUnderTheBoardOnEveryScreen) {
    struct Screen {
        const char* name;
        int width, height;
        int thenWidth = 0, thenHeight = 0;  // the window's size once the panel is up, when it changes
        bool oneStar = false;               // Home and Replay wide apart, without Continue
    };
    const Screen screens[] = {
        {"16x9", 1920, 1080}, {"wide", 2340, 1080}, {"16x10", 1280, 800}, {"4x3", 1024, 768},
        {"5x4", 1280, 1024},  {"tall", 768, 1024},
        {"16x9-to-4x3", 1920, 1080, 1024, 768},     {"4x3-to-16x9", 1024, 768, 1280, 720},
        {"4x3-one-star", 1024, 768, 0, 0, true},    {"tall-one-star", 768, 1024, 0, 0, true},
    };
    const std::filesystem::path folder = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
    std::filesystem::create_directories(folder);
    for (const Screen& c : screens) {
        SCOPED_TRACE(c.name);
        // Each time a first play of the level, with coins for its star.
        GV::state.levels.levelStars[0][1] = 0;
        GV::state.levels.levelPoints[0][1] = 0;
        GV::state.progress.coins = 100;
        GV::state.configuration.starValuesLevel1 = c.oneStar ? std::array<int, 5>{4000, 20000, 30000, 40000, 50000} : kStars;
        Start(0, c.width, c.height);
        ASSERT_TRUE(FindAllByTaps());
        ASSERT_TRUE(play->gameOverCalled());
        world->StepSeconds(1.1);
        world->PostMessage("KestrovaCMS", "VideoRewardStatus", "Ready#9");
        ToPanelEnd();
        int width = c.width, height = c.height;
        if (c.thenWidth) {
            width = c.thenWidth;
            height = c.thenHeight;
            world->input().SetScreen(width, height);
            world->StepFrames(2);
        }
        ASSERT_TRUE(registry().fillStarInterfaceHolder->activeInHierarchy());
        ASSERT_TRUE(registry().doubleCoinsInterfaceHolder->activeInHierarchy());

        auto renderer = engine::SdlRenderer::CreateOffscreen(width, height);
        ASSERT_TRUE(renderer);
        renderer->RenderFrame(world->engine());
        EXPECT_TRUE(renderer->SavePng((folder / ("results-offers-" + std::string(c.name) + ".png")).string()));

        const engine::Rect board = ScreenRect(registry().gameOverPanel->Find("AnimationHolder/Board"));
        const engine::Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        EXPECT_TRUE(Inside(board, screen)) << "the board";
        std::vector<std::pair<std::string, engine::Rect>> offers, others;
        for (const auto& o : {registry().fillStarInterfaceHolder, registry().doubleCoinsInterfaceHolder})
            offers.emplace_back(o->name(), DrawnRect(o.get()));
        for (const auto& o : {registry().finishHomeButton, registry().finishContinueButton, registry().finishReplayButton})
            if (o->activeInHierarchy()) others.emplace_back(o->name(), ScreenRect(o.get()));
        ASSERT_GE(others.size(), 2u);
        if (c.oneStar) {
            EXPECT_FALSE(registry().finishContinueButton->activeInHierarchy());
        }
        others.emplace_back("the board", board);
        others.push_back(offers[1]);
        for (const auto& [name, rect] : offers) {
            EXPECT_TRUE(Inside(rect, screen)) << name;
            for (const auto& [otherName, other] : others)
                if (otherName != name) {
                    EXPECT_TRUE(Apart(rect, other)) << name << " and " << otherName;
                }
        }

        // A tap on each offer's button reaches it: the star is bought, its coins going out over
        // where the offer stood, and the video is asked for.
        const int coins = GV::state.progress.coins, price = play->starFillPrice;
        ASSERT_GE(price, 1);
        const engine::Vector2 fillStarAt = ScreenOf(registry().fillStarButton->gameObject());
        Press(fillStarAt);
        EXPECT_EQ(GV::state.progress.coins, coins - price);
        ASSERT_TRUE(registry().minusCoinsHolder->activeInHierarchy());
        const engine::Vector2 minusAt = ScreenOf(registry().minusCoinsHolder.get());
        EXPECT_NEAR(minusAt.x, fillStarAt.x, 1);
        EXPECT_NEAR(minusAt.y, fillStarAt.y, 1);
        Press(ScreenOf(registry().doubleCoinsInterfaceHolder->FindDeep("DoubleCoinsButton")));
        EXPECT_EQ(plugin->CountOf(std::string(protocol::ShowVideoReward)), 1);
    }
}

// A story level's panel shows no stars and no trophy: Continue and Home alone.
TEST_F(ResultsTest, AStoryLevelsPanelShowsNeitherStarsNorTrophy) {
    engine::PluginBridge::Install(nullptr);
    game::KestrovaCMS::ResetStatics();
    BuildLevel(GameplayManager::kStory);
    world->StepSeconds(3);
    plugin = std::make_unique<engine::RecordingPlugin>(world->engine());
    engine::PluginBridge::Install(plugin.get());
    End(12000, 0);
    world->StepSeconds(1.1);
    ASSERT_TRUE(registry().gameOverPanel->activeSelf());
    EXPECT_FALSE(registry().starsNumberHolder->activeSelf());
    EXPECT_FALSE(registry().coinsAndStarsHolder->activeSelf());
    EXPECT_FALSE(registry().storyGameplayTrophyHolder->activeSelf());
    ToPanelEnd();
    EXPECT_TRUE(registry().finishContinueButton->activeSelf());
    EXPECT_TRUE(registry().finishHomeButton->activeSelf());
    EXPECT_FALSE(registry().finishReplayButton->activeSelf());
}

}  // namespace
