#include <gtest/gtest.h>

#include "platform/headless/plugin/RecordingPlugin.h"
#include "tests/engine/plugin/PluginTestReceiver.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using plugin_tests::Inbox;
using testing_support::TestWorld;

namespace {

class RecordingPluginTest : public ::testing::Test {
protected:
    // Inbox outlives the fixture, so it is cleared before anything can arrive. The step runs one
    // frame with the receivers in place before the test body starts.
    void SetUp() override {
        Inbox::Clear();
        world.Build(plugin_tests::BuildReceivers);
        world.Step();
    }
    // Declared before the plug-in, which is constructed from this world's engine and, as members
    // are destroyed in reverse order, goes away before it.
    TestWorld world;
    RecordingPlugin plugin{world.engine()};
};

TEST_F(RecordingPluginTest, RecordsEveryRequestWithTypedArgumentsInOrder) {
    plugin.Call("SendNotification", {"86400", "Your daily reward waits", 11223310});
    plugin.CallBool("isNetworkAvailable");
    plugin.Call("CancelNotification", {11223310});
    ASSERT_EQ(plugin.requests().size(), 3u);
    // The last field tells a boolean request from a plain one: false for Call, true for CallBool.
    EXPECT_EQ(plugin.requests()[0],
              (RecordingPlugin::Request{"SendNotification", {"86400", "Your daily reward waits", 11223310}, false}));
    EXPECT_EQ(plugin.requests()[1], (RecordingPlugin::Request{"isNetworkAvailable", {}, true}));
    EXPECT_TRUE(plugin.requests()[2].args[0].isInt());
    EXPECT_EQ(plugin.CountOf("SendNotification"), 1);
}

TEST_F(RecordingPluginTest, ScriptedAnswersArriveAtTheStartOfTheNextFrameInOrder) {
    // The script runs with the actual request, so its replies can depend on the arguments: "9"
    // becomes "Started#9" and "Reward#9".
    plugin.Answer("ShowVideoReward", [](const RecordingPlugin::Request& r) {
        const std::string n = r.args.at(0).text();
        return std::vector<PluginMessage>{{"KestrovaCMS", "RegulateMusic", "off"},
                                          {"KestrovaCMS", "VideoRewardStatus", "Started#" + n},
                                          {"KestrovaCMS", "VideoRewardStatus", "Reward#" + n},
                                          {"KestrovaCMS", "RegulateMusic", "on"}};
    });
    // Taken before the request, so that a delivery in this same frame would show up below as frame
    // instead of frame + 1.
    const int frame = world.engine().time().frameCount;
    EXPECT_TRUE(plugin.Call("ShowVideoReward", {"9"}).ok());
    EXPECT_TRUE(Inbox::entries().empty());  // never inside the request
    world.Step();
    EXPECT_EQ(Inbox::Lines(), (std::vector<std::string>{"KestrovaCMS.RegulateMusic:off", "KestrovaCMS.VideoRewardStatus:Started#9",
                                                        "KestrovaCMS.VideoRewardStatus:Reward#9", "KestrovaCMS.RegulateMusic:on"}));
    for (const auto& e : Inbox::entries()) EXPECT_EQ(e.frame, frame + 1);
}

TEST_F(RecordingPluginTest, NoActivityFailsEveryRequestAndLogs) {
    plugin.Answer("CheckAndroidStore", {{"GlobalVariables", "SetAndroidStore", "false"}});
    plugin.AnswerBool("isNetworkAvailable", true);
    // Overrides both scripts above: the requests fail, and the scripted message is not delivered
    // on the next step either.
    plugin.SetNoActivity(true);
    EXPECT_FALSE(plugin.Call("CheckAndroidStore").ok());
    EXPECT_EQ(plugin.CallBool("isNetworkAvailable"), std::nullopt);
    world.Step();
    EXPECT_TRUE(Inbox::entries().empty());
    EXPECT_EQ(plugin.requests().size(), 2u);  // failed requests are recorded too
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "CheckAndroidStore() failed: no activity"));
}

TEST_F(RecordingPluginTest, BooleanAnswersAreScriptedAndAScriptedFailureFails) {
    // With nothing scripted, a boolean request succeeds with the value false.
    EXPECT_EQ(plugin.CallBool("isNetworkAvailable"), false);
    plugin.AnswerBool("isNetworkAvailable", true);
    EXPECT_EQ(plugin.CallBool("isNetworkAvailable"), true);
    // An empty script stands for a failed request, unlike a scripted false.
    plugin.AnswerBool("isNetworkAvailable", std::nullopt);
    EXPECT_EQ(plugin.CallBool("isNetworkAvailable"), std::nullopt);
    plugin.Fail("SetApkVersionCodeNative");
    EXPECT_FALSE(plugin.Call("SetApkVersionCodeNative").ok());
}

TEST_F(RecordingPluginTest, VideosNotReadyAnswersNotReadyForThePlacementAsked) {
    // No Answer is scripted here; the switch alone produces the replies, each carrying its own
    // request's placement, 6 then 9.
    plugin.SetVideosNotReady(true);
    plugin.Call("IsVideoRewardAvailable", {"6"});
    plugin.Call("ShowVideoReward", {"9"});
    world.Step();
    EXPECT_EQ(Inbox::Lines(), (std::vector<std::string>{"KestrovaCMS.VideoRewardStatus:NotReady#6",
                                                        "KestrovaCMS.VideoRewardStatus:NotReady#9"}));
}

TEST_F(RecordingPluginTest, InjectedMessagesReachTheirObjectNextFrame) {
    // Without a text argument the receiver gets an empty text, so its line ends right after the
    // colon.
    plugin.Inject("GlobalVariables", "DisableLog");
    plugin.Inject("KestrovaCMS", "SetStartInterstitialAvailability", "12");
    EXPECT_TRUE(Inbox::entries().empty());
    world.Step();
    EXPECT_EQ(Inbox::Lines(), (std::vector<std::string>{"GlobalVariables.DisableLog:",
                                                        "KestrovaCMS.SetStartInterstitialAvailability:12"}));
}

}  // namespace
