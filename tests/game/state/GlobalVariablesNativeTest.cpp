/*
 * Checks the exchange between the game and the native plug-in: the requests sent at start-up and
 * on resume, the answers that come back, and the platform values they leave in
 * GlobalVariables::state. The recording plug-in keeps each request and plays back answers a test
 * has scripted, which for start-up must happen in the callback given to Start. Most answers are
 * messages addressed to the "GlobalVariables" object and take effect on the next Step; the network
 * answer is returned by the request itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/state/GlobalVariables.h"
#include "game/state/NativeMessageText.h"
#include "tests/game/state/StateFixture.h"

using engine::PluginArgs;
using engine::RecordingPlugin;
using game::GlobalVariables;
using game::NativeMessageText;
using state_tests::StateFixture;

namespace {

using GV = GlobalVariables;

class GlobalVariablesNativeTest : public StateFixture {
protected:
    // Index of the first log line holding the text; -1 when none.
    int LogIndex(const std::string& text) {
        // The index is what lets a test compare the order of two lines, not just their presence.
        const auto& lines = world().log();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(GlobalVariablesNativeTest, TheStartUpAsksInItsOrderAndTheLogShowsIt) {
    Start();
    // The last field is true for the one request that returns its answer directly; the other four
    // expect a message later. The comparison is exact, so an added, missing or reordered request
    // fails it.
    const std::vector<RecordingPlugin::Request> expected = {
        {"SetApkVersionCodeNative", {}, false}, {"GetNativePlacementID", {}, false}, {"CheckAndroidStore", {}, false},
        {"SetAdMobAppId", {}, false},           {"isNetworkAvailable", {}, true},
    };
    EXPECT_EQ(plugin().requests(), expected);
    // Starting at -1 makes a missing first line fail too, since LogIndex returns -1 for it and
    // that is not greater.
    int previous = -1;
    for (const char* line : {"Plug-in request SetApkVersionCodeNative()", "Plug-in request GetNativePlacementID()",
                             "Plug-in request CheckAndroidStore()", "Plug-in request SetAdMobAppId()",
                             "Plug-in request isNetworkAvailable()"}) {
        SCOPED_TRACE(line);
        const int at = LogIndex(line);
        EXPECT_GT(at, previous);
        previous = at;
    }
}

TEST_F(GlobalVariablesNativeTest, AnswersArriveOnTheNextFrameAndReachTheBlackboardByName) {
    // The answers are scripted inside the callback because the requests go out during Start; set
    // afterwards, they would come too late.
    Start([](RecordingPlugin& p) {
        p.Answer("SetApkVersionCodeNative", {{"GlobalVariables", "SetVersionCode", "2045"}});
        p.Answer("GetNativePlacementID", {{"GlobalVariables", "SetNativePlacementID", "native-77"}});
        p.Answer("CheckAndroidStore", {{"GlobalVariables", "SetAndroidStore", "true"}});
        p.Answer("SetAdMobAppId", {{"GlobalVariables", "SetAdMobAppId", "ca-app-pub-1~2"}});
        p.AnswerBool("isNetworkAvailable", false);
    });
    // Until the answers come, the ordinary-store edition with version code 0.
    EXPECT_EQ(GV::state.platform.gameVersionCode, 0);
    EXPECT_FALSE(GV::state.platform.isAmazon);
    EXPECT_EQ(GV::state.platform.nativeAdPlacementID, "11111111");
    EXPECT_FALSE(GV::state.platform.isInternetAvailable);
    world().Step();
    // The text "2045" is stored as 45, by the rule that TheVersionCodeRule covers.
    EXPECT_EQ(GV::state.platform.gameVersionCode, 45);
    EXPECT_EQ(GV::state.platform.nativeAdPlacementID, "native-77");
    EXPECT_TRUE(GV::state.platform.isAmazon);
    EXPECT_EQ(GV::state.platform.adMobAppId, "ca-app-pub-1~2");
    // The identifier is both stored and handed on to start the ads.
    EXPECT_EQ(ads().initialisedWith, std::vector<std::string>{"ca-app-pub-1~2"});
    EXPECT_TRUE(world().LogContains("Plug-in message GlobalVariables.SetVersionCode(\"2045\")"));
}

TEST_F(GlobalVariablesNativeTest, EveryStartUpRequestFailingAtOnceTakesItsFallback) {
    Start([](RecordingPlugin& p) { p.SetNoActivity(true); });
    // The fallback 12000 differs from the 0 that stands while an answer is still awaited, so a
    // failed request can be told from a pending one. It is set within Start, with no frame needed.
    EXPECT_EQ(GV::state.platform.gameVersionCode, 12000);
    EXPECT_FALSE(GV::state.platform.isInternetAvailable);
    EXPECT_FALSE(GV::state.platform.isAmazon);
    EXPECT_EQ(GV::state.platform.nativeAdPlacementID, "11111111");
    // Failed requests are recorded as well, and one failure does not stop those after it.
    EXPECT_EQ(plugin().requests().size(), 5u);
    // Only the network request has its own line beside the bridge's warnings.
    int contactErrors = 0;
    for (const auto& line : world().log()) contactErrors += line.text == "Error Contacting Android!";
    EXPECT_EQ(contactErrors, 1);
    EXPECT_EQ(world().CountLog(engine::LogLevel::Error), 0);
    // A failed version request is never followed by a version answer.
    world().StepFrames(3);
    EXPECT_EQ(GV::state.platform.gameVersionCode, 12000);
}

TEST_F(GlobalVariablesNativeTest, TheNetworkIsAskedAgainOnEveryResumeOnly) {
    Start();
    // Set after Start, so the flag is still true from the start-up request and can turn false only
    // through a new one.
    plugin().AnswerBool("isNetworkAvailable", false);
    // Going away sends nothing: the count stays at the one request from start-up.
    world().engine().ApplicationPause(true);
    EXPECT_EQ(plugin().CountOf("isNetworkAvailable"), 1);
    EXPECT_TRUE(GV::state.platform.isInternetAvailable);
    world().engine().ApplicationPause(false);
    EXPECT_EQ(plugin().CountOf("isNetworkAvailable"), 2);
    EXPECT_FALSE(GV::state.platform.isInternetAvailable);
    plugin().AnswerBool("isNetworkAvailable", std::nullopt);  // the request fails
    // Set to true by hand, so that the false below can only come from the failed request and not
    // from the answer before it.
    GV::state.platform.isInternetAvailable = true;
    world().engine().ApplicationPause(false);
    EXPECT_FALSE(GV::state.platform.isInternetAvailable);
}

TEST_F(GlobalVariablesNativeTest, TheVersionCodeRule) {
    struct Case {
        const char* text;
        // An empty optional marks a text that must be rejected.
        std::optional<int> code;
    };
    // Values within three digits are kept whole, as in 315 and -999, while 2045 gives 45. Texts of
    // eight or nine digits give their seventh and eighth: 10200345 becomes 45 and 123456789
    // becomes 78, while 102003x5 fails because its seventh character is no digit. The rows of five
    // to seven characters are all rejected, and so is a text that is empty or not a number.
    const Case cases[] = {
        {"315", 315},          {"2045", 45},      {"7", 7},          {"-999", -999}, {"-2045", std::nullopt},
        {"10200345", 45},      {"102003x5", std::nullopt},           {"123456789", 78},
        {"12000", std::nullopt}, {"120003", std::nullopt}, {"1200034", std::nullopt},
        {"", std::nullopt},    {"abc", std::nullopt}, {"31 5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NativeMessageText::ReadVersionCode(c.text), c.code);
    }
}

TEST_F(GlobalVariablesNativeTest, EachMessageReceiver) {
    Start();
    struct Case {
        const char* method;
        const char* text;
        std::function<bool()> holds;
    };
    // The order of the rows matters, since each starts from the state the one before left behind.
    // The two rejected version codes must still find 315, and the second "true" sets the store
    // flag again so that "TRUE" has something to clear. Only the exact lower-case word counts as
    // true.
    const Case cases[] = {
        {"SetVersionCode", "315", [] { return GV::state.platform.gameVersionCode == 315; }},
        {"SetVersionCode", "12000", [] { return GV::state.platform.gameVersionCode == 315; }},  // rejected, the last value stays
        {"SetVersionCode", "not a number", [] { return GV::state.platform.gameVersionCode == 315; }},
        {"SetAndroidStore", "true", [] { return GV::state.platform.isAmazon; }},
        {"SetAndroidStore", "", [] { return !GV::state.platform.isAmazon; }},  // an empty answer is the ordinary store
        {"SetAndroidStore", "True", [] { return !GV::state.platform.isAmazon; }},
        {"SetAndroidStore", "true", [] { return GV::state.platform.isAmazon; }},
        {"SetAndroidStore", "TRUE", [] { return !GV::state.platform.isAmazon; }},
        {"SetAndroidStore", "false", [] { return !GV::state.platform.isAmazon; }},
        {"SetNativePlacementID", "abc-1", [] { return GV::state.platform.nativeAdPlacementID == "abc-1"; }},
        {"SetNativePlacementID", "", [] { return GV::state.platform.nativeAdPlacementID.empty(); }},
        {"SetPauseNativePlacementID", "pause-2", [] { return GV::state.platform.pauseNativeAdPlacementID == "pause-2"; }},
        {"SetPauseNativePlacementID", "", [] { return GV::state.platform.pauseNativeAdPlacementID.empty(); }},
        {"SetAdMobAppId", "app-3", [] { return GV::state.platform.adMobAppId == "app-3"; }},
        {"SetAdMobAppId", "", [] { return GV::state.platform.adMobAppId.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " \"" + c.text + "\"");
        world().PostMessage("GlobalVariables", c.method, c.text);
        // A posted message is delivered by the step, so the row's condition can be tested only
        // after it.
        world().Step();
        EXPECT_TRUE(c.holds());
    }
    // The ads start once for each identifier that arrived, never with an empty one.
    EXPECT_EQ(ads().initialisedWith, std::vector<std::string>{"app-3"});
    // The last answer wins.
    world().PostMessage("GlobalVariables", "SetNativePlacementID", "first");
    // Both messages wait for the same step, so the result also shows that they are delivered in
    // the order they were posted.
    world().PostMessage("GlobalVariables", "SetNativePlacementID", "second");
    world().Step();
    EXPECT_EQ(GV::state.platform.nativeAdPlacementID, "second");
}

TEST_F(GlobalVariablesNativeTest, DisableLogSwitchesTheLogOffForTheRestOfTheRun) {
    Start();
    world().PostMessage("GlobalVariables", "DisableLog", "");
    world().Step();
    // Counted after the step, so that lines written while the message itself was handled are
    // already included.
    const size_t lines = world().log().size();
    engine::Log::Info("not written");
    // An event normally leaves a plug-in request line in the log, so this covers the bridge's
    // lines as well as direct ones.
    GV::FlurryEvent("LevelCompletedOnLanguage", "Language", "EN");
    EXPECT_EQ(world().log().size(), lines);
    EXPECT_FALSE(engine::Log::Enabled());
}

TEST_F(GlobalVariablesNativeTest, AnalyticsTexts) {
    Start();
    // Drops the five start-up requests, which would otherwise stand first in the exact comparison
    // below.
    plugin().ClearRequests();
    GV::FlurryEvent("FiveStarsOnGameplay", "Gameplay", "Night Mode");
    GV::LevelUnlockedFlurryEvent("LevelUnlocked", 2, 7);
    GV::FlurryEvent("VideoRewardClicked");
    // An event with a parameter travels as one text, its name, key and value joined by "#". The
    // unlock event joins each key to its number with a comma instead, so world 2 and level 7
    // become "World,2#Level,7". An event without parameters goes to a separate plug-in method.
    const std::vector<RecordingPlugin::Request> expected = {
        {"FlurryEvent", PluginArgs{"FiveStarsOnGameplay#Gameplay#Night Mode"}, false},
        {"LevelUnlockedFlurryEvent", PluginArgs{"LevelUnlocked#World,2#Level,7"}, false},
        {"FlurryEventEmpty", PluginArgs{"VideoRewardClicked"}, false},
    };
    EXPECT_EQ(plugin().requests(), expected);
    // A failed event costs nothing but the bridge's own line.
    plugin().SetNoActivity(true);
    // Emptied so that only lines from the failing event below are searched.
    world().ClearLog();
    GV::FlurryEvent("VideoRewardClicked");
    EXPECT_FALSE(world().LogContains("Error Contacting Android!"));
}

}  // namespace
