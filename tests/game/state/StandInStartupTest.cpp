// The first scene's services with the game's own assets and the desktop stand-in plug-in: a new
// player, and a player coming from an earlier version with fewer levels and another language.
#include <gtest/gtest.h>

#include "desktop/plugin/DesktopPlugin.h"
#include "desktop/settings/Settings.h"
#include "game/state/GlobalVariables.h"
#include "game/state/KestrovaCMS.h"
#include "game/state/LanguageManager.h"
#include "tests/game/state/StateFixture.h"

using desktop::DesktopPlugin;
using game::GlobalVariables;
using game::LanguageManager;
using state_tests::StateFixture;

namespace {

using GV = GlobalVariables;

// Starts the services with the real game assets and a DesktopPlugin as the platform side. Each
// test stores the preferences it needs, calls StartWithStandIn, runs a frame or two and then
// compares the global state, the preferences and the log.
class StandInStartupTest : public StateFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, as UseGameAssets builds on the fixture it prepares.
        StateFixture::SetUp();
        UseGameAssets();
    }
    // The switches are captured by value, so the factory holds its own copy when StartWith calls
    // it with the new engine.
    DesktopPlugin& StartWithStandIn(desktop::StandInSettings switches = {}) {
        return StartWith<DesktopPlugin>([switches](engine::Engine& engine) {
            // An empty environment map keeps variables of the machine running the tests out of the
            // settings.
            desktop::Settings settings = desktop::Settings::Defaults(engine::Environment::FromMap({}));
            settings.standIn = switches;
            auto plugin = std::make_unique<DesktopPlugin>(engine, settings, std::filesystem::path());
            // The probe answers yes without touching a network, so the result does not depend on
            // the machine's connection. It is set before the plug-in is handed over, ahead of the
            // first request.
            plugin->SetConnectivityProbe([](const std::string&) { return true; });
            return plugin;
        });
    }
    // The log lines holding each text, in that order, one after the other.
    ::testing::AssertionResult InOrder(const std::vector<std::string>& texts) {
        // The search position only moves forward. Other lines may lie between two texts, but a
        // text that appears only before the previous match counts as missing.
        size_t from = 0;
        const auto& log = world().log();
        for (const auto& text : texts) {
            while (from < log.size() && log[from].text.find(text) == std::string::npos) ++from;
            if (from == log.size()) return ::testing::AssertionFailure() << "\"" << text << "\" missing or out of order";
            // Steps past the matched line, so one log line cannot satisfy two texts.
            ++from;
        }
        return ::testing::AssertionSuccess();
    }
    // Lists five requests and then four answers; isNetworkAvailable has no message of its own
    // here. Since all requests come first, InOrder fails if an answer is delivered while requests
    // are still being made.
    std::vector<std::string> StartUpConversation(const DesktopPlugin& plugin) {
        return {"Plug-in request SetApkVersionCodeNative()",
                "Plug-in request GetNativePlacementID()",
                "Plug-in request CheckAndroidStore()",
                "Plug-in request SetAdMobAppId()",
                "Plug-in request isNetworkAvailable()",
                "Plug-in message GlobalVariables.SetVersionCode(\"" + std::to_string(plugin.VersionCode()) + "\")",
                "Plug-in message GlobalVariables.SetNativePlacementID(\"11111111\")",
                "Plug-in message GlobalVariables.SetAndroidStore(\"false\")",
                std::string("Plug-in message GlobalVariables.SetAdMobAppId(\"") + DesktopPlugin::kAdMobAppId + "\")"};
    }
};

TEST_F(StandInStartupTest, ANewPlayerStartsAndTheStandInAnswersInOrder) {
    DesktopPlugin& plugin = StartWithStandIn();
    world().Step();

    EXPECT_EQ(GV::state.configuration.configurationError, "");
    EXPECT_EQ(GV::state.levels.levelTypes.size(), 4u);
    // Levels are separated by # and hold points and stars. A star value of 0 marks an open level
    // and -1 a locked one, so a new player has the first level open and the second locked.
    EXPECT_EQ(Text("StarsPoints_World0").substr(0, 8), "0,0#0,-1");
    EXPECT_EQ(GV::state.progress.coins, 200);
    EXPECT_EQ(LanguageManager::selectedLanguage, "en");
    EXPECT_EQ(LanguageManager::texts.start, "Start");
    EXPECT_FALSE(LanguageManager::Instance()->words.empty());

    // Only the last three digits of the plug-in's version code are kept: 21015 would become 15.
    EXPECT_EQ(GV::state.platform.gameVersionCode, plugin.VersionCode() % 1000);
    EXPECT_FALSE(GV::state.platform.isAmazon);
    EXPECT_EQ(GV::state.platform.nativeAdPlacementID, "11111111");
    EXPECT_EQ(GV::state.platform.adMobAppId, DesktopPlugin::kAdMobAppId);
    // Comparing the whole list also proves that the ads were initialised once, not again for a
    // later message.
    EXPECT_EQ(ads().initialisedWith, std::vector<std::string>{DesktopPlugin::kAdMobAppId});
    EXPECT_TRUE(GV::state.platform.isInternetAvailable);
    EXPECT_TRUE(InOrder(StartUpConversation(plugin)));
    EXPECT_FALSE(world().LogContains(engine::LogLevel::Warning, "dropped"));
}

TEST_F(StandInStartupTest, APlayerFromAnEarlierVersionKeepsEverything) {
    // The earlier version had ten levels in world 0 and two worlds; the player chose English on a
    // device in another language.
    engine::PlayerPrefs::SetString("StarsPoints_World0",
                                   "2600,4#2100,4#9000,5#2400,4#2500,4#9000,5#2300,4#3100,4#2000,4#3300,4");
    // Ten entries, one for each level in the string above. Both lists must grow together when
    // levels are added.
    engine::PlayerPrefs::SetString("Difficulties_World0", "2,2,0,2,2,0,2,2,1,1");
    engine::PlayerPrefs::SetString("StarsPoints_World1", "0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1");
    engine::PlayerPrefs::SetString("Difficulties_World1", "0,0,0,0,0,0,0,0,0,0,0,0");
    engine::PlayerPrefs::SetInt("Coins", 350);
    engine::PlayerPrefs::SetString("SelectedLanguage", "en");
    // The device asks for French while English is stored, so the English texts checked below can
    // only come from the player's choice.
    app().SetPreferredLocales({"fr_FR.UTF-8"});
    for (const char* key : {"AlreadyRated", "SecondEnter", "Rate1", "Rate2", "Rate3", "AlreadyLiked"})
        engine::PlayerPrefs::SetInt(key, 0);
    engine::PlayerPrefs::SetInt("NotificationsOn", 0);
    // Only this tutorial is stored as completed. The time attack one has no key and must read as
    // not completed.
    engine::PlayerPrefs::SetInt("TutorialCompletedRegular", 1);
    engine::PlayerPrefs::SetString("StoryLocations", "");
    engine::PlayerPrefs::SetString("ChoiceXmls", "");
    engine::PlayerPrefs::SetString("Conditions", "");
    engine::PlayerPrefs::SetString("CompletedXMLs", "scene_0001.xml");
    engine::PlayerPrefs::SetInt("LastPlayedStoryWorld", 0);
    // Levels count from 0, so this is the sixth entry of world 0, the one with 9000 points and 5
    // stars.
    engine::PlayerPrefs::SetInt("LastPlayedStoryLevel", 5);

    DesktopPlugin& plugin = StartWithStandIn();
    world().Step();

    // The two new levels of world 0: the first opens behind a four-star level.
    EXPECT_EQ(Text("StarsPoints_World0"),
              "2600,4#2100,4#9000,5#2400,4#2500,4#9000,5#2300,4#3100,4#2000,4#3300,4#0,0#0,-1");
    // Two zeros are appended for the new levels and the ten stored difficulties stay in place.
    EXPECT_EQ(Text("Difficulties_World0"), "2,2,0,2,2,0,2,2,1,1,0,0");
    // 37 stars outside the story level: world 1 opens now and waits for the Start button.
    EXPECT_EQ(GV::state.levels.totalPlayerStars, 37);
    // The ten stored levels hold 42 stars; without the 5 of the story level at index 5, 37 remain,
    // which is enough to open world 1.
    EXPECT_EQ(GV::state.flow.worldLevelUnlock, "1_1#0_1");
    EXPECT_TRUE(GV::state.flow.playWorldUnlockedOnStart);
    // World 1 was stored with -1 throughout, so the open first level here is the result of this
    // start.
    EXPECT_EQ(Text("StarsPoints_World1").substr(0, 5), "0,0#0");
    // Worlds the earlier version did not have start as on a first start.
    EXPECT_EQ(Text("StarsPoints_World2"), "0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1#0,-1");
    EXPECT_EQ(Text("Difficulties_World3"), "0,0,0,0,0,0,0,0,0,0,0,0");
    // Coins, settings, language, tutorials and story state as they were.
    EXPECT_EQ(GV::state.progress.coins, 350);
    EXPECT_FALSE(GV::state.settings.notificationsOn);
    EXPECT_EQ(Int("SecondEnter"), 7);
    EXPECT_EQ(LanguageManager::selectedLanguage, "en");
    EXPECT_EQ(LanguageManager::texts.settings, "Settings");
    EXPECT_TRUE(GV::state.tutorials.tutorialCompletedRegular);
    EXPECT_FALSE(GV::state.tutorials.tutorialCompletedTimeAttack);
    EXPECT_EQ(GV::state.story.completedStoryXMLs, std::vector<std::string>{"scene_0001.xml"});
    EXPECT_EQ(GV::state.story.lastPlayedStoryLevel, 5);

    EXPECT_TRUE(InOrder(StartUpConversation(plugin)));
}

TEST_F(StandInStartupTest, TheOtherStoreEditionAndAnUnreachablePlugin) {
    desktop::StandInSettings amazon;
    amazon.amazonEdition = true;
    // The first half turns isAmazon on. The second start in the same test must then bring it back
    // to false, which shows that the value is not carried over from the earlier start.
    StartWithStandIn(amazon);
    world().Step();
    EXPECT_TRUE(GV::state.platform.isAmazon);

    desktop::StandInSettings unreachable;
    unreachable.noActivity = true;
    StartWithStandIn(unreachable);
    // Two frames leave time for an answer to arrive, so the values below are those that stand when
    // none comes.
    world().StepFrames(2);
    EXPECT_FALSE(GV::state.platform.isAmazon);
    // A received code would be below 1000 after the remainder is taken, so 12000 is the value the
    // game starts with.
    EXPECT_EQ(GV::state.platform.gameVersionCode, 12000);
    // The probe would still answer yes, but without an activity the request gets no such result
    // and the game counts as offline.
    EXPECT_FALSE(GV::state.platform.isInternetAvailable);
    EXPECT_EQ(GV::state.platform.adMobAppId, "");
    EXPECT_EQ(GV::state.configuration.configurationError, "");  // the game itself starts as ever
}

}  // namespace
