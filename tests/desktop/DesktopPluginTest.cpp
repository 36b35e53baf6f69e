/*
 * Runs the desktop plug-in in a test world whose receiver objects put each message they get into
 * the shared Inbox. A request goes in through Call or CallBool; messages come out as
 * "Object.Method:text" lines when the world is stepped, while CallBool returns its answer
 * directly. Full-screen ads pass through an overlay that freezes game time and queues further ads.
 * Tests adjust `settings` first and then call Make, which builds the plug-in from them; a running
 * plug-in is changed through switches(). The Inbox is static, so it must be cleared between
 * exchanges to keep earlier lines out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>

#include "desktop/plugin/DesktopPlugin.h"
#include "engine/web/WebUrl.h"
#include "protocol/PluginProtocol.h"
#include "tests/engine/app/TempFolder.h"
#include "tests/engine/plugin/PluginTestReceiver.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using app_tests::TempFolder;
using desktop::DesktopPlugin;
using desktop::Settings;
using desktop::StandInSettings;
using plugin_tests::Inbox;
using testing_support::TestWorld;

namespace {

using Lines = std::vector<std::string>;

class DesktopPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        Inbox::Clear();
        world.Build(plugin_tests::BuildReceivers);
        world.Step();
        // An empty environment map keeps the host's variables from altering the defaults.
        settings = Settings::Defaults(Environment::FromMap({}));
        settings.contentUrl = FileUrlFromPath(content.path()) + "/";
        // With no holding time a whole ad, from music off to music on, fits into the three frames
        // that Answers steps by default. Tests of the overlay itself set a longer time before
        // Make.
        settings.standIn.adOverlaySeconds = 0;
    }

    DesktopPlugin& Make() {
        // On a second Make the new plug-in is constructed before the old one is destroyed, so both
        // exist for a moment. References obtained from the earlier plug-in are invalid afterwards.
        plugin = std::make_unique<DesktopPlugin>(world.engine(), settings, data.path());
        return *plugin;
    }

    // Makes the request, checks that nothing arrives inside it, and returns what arrived over the
    // next frames; the first answer must come in the very next frame.
    Lines Answers(const std::string& method, const PluginArgs& args = {}, int frames = 3) {
        Inbox::Clear();
        // The frame number is taken before the request. If this is frame 10, the first message has
        // to carry 11.
        const int frame = world.engine().time().frameCount;
        EXPECT_TRUE(plugin->Call(method, args).ok()) << method;
        EXPECT_TRUE(Inbox::entries().empty()) << method << ": answered inside the request";
        world.StepFrames(frames);
        // Silence is not an error here, since several requests have no answer. The caller's
        // comparison with the expected lines decides that.
        if (!Inbox::entries().empty()) {
            EXPECT_EQ(Inbox::entries().front().frame, frame + 1) << method;
        }
        return Inbox::Lines();
    }

    TempFolder data;
    TempFolder content;
    TestWorld world;
    Settings settings;
    // Declared last so that it is destroyed first, while the world and the folders it was built
    // with still exist.
    std::unique_ptr<DesktopPlugin> plugin;
};

struct RequestCase {
    const char* method;
    PluginArgs args;
    Lines answers;
};

TEST_F(DesktopPluginTest, EveryRequestOfTheProtocolIsAnsweredAsAPhoneWould) {
    const std::string off = "KestrovaCMS.RegulateMusic:off", on = "KestrovaCMS.RegulateMusic:on";
    const auto video = [](const std::string& s) { return "KestrovaCMS.VideoRewardStatus:" + s; };
    // One plug-in serves all the rows, so each must leave it idle for the next. Ads wrap their
    // messages in music off and on, and a rewarded video reports Started, Ended and Reward in that
    // order. Whether an analytics event is answered depends on its text: LevelCompletedOnLanguage
    // brings Ready#9, FiveStarsOnGameplay nothing. Through Call, isNetworkAvailable succeeds
    // without a message, because its answer is a return value.
    const RequestCase cases[] = {
        {"CheckAndroidStore", {}, {"GlobalVariables.SetAndroidStore:false"}},
        {"SetApkVersionCodeNative", {}, {"GlobalVariables.SetVersionCode:999"}},  // nothing served here
        {"GetNativePlacementID", {}, {"GlobalVariables.SetNativePlacementID:11111111"}},
        {"SetAdMobAppId", {}, {std::string("GlobalVariables.SetAdMobAppId:") + DesktopPlugin::kAdMobAppId}},
        {"ShowInterstitial", {"2"}, {off, on}},
        {"ShowInterstitial", {"3"}, {off, on}},
        {"ShowInterstitial", {"4"}, {off, on}},
        {"ShowInterstitial", {"8"}, {off, on}},
        {"ShowInterstitial", {"7"}, {}},  // no such placement
        {"ShowStartInterstitial", {"12"}, {"Preload.LoadSceneSetFakeLoading:"}},
        {"ShowExitInterstitial", {"5"}, {"KestrovaCMS.InterstitialStatus:NotReady#5"}},
        {"IsVideoRewardAvailable", {"6"}, {video("Ready#6")}},
        {"ShowVideoReward", {"6"}, {off, video("Started#6"), video("Ended#6"), video("Reward#6"), on}},
        {"ShowVideoReward", {"9"}, {off, video("Started#9"), video("Ended#9"), video("Reward#9"), on}},
        {"ShowChartboostAd", {}, {off, on}},
        {"ShowVumbleAds", {"3"}, {}},
        {"CMSLoadingStarted", {}, {}},
        {"CMSLoadingHidden", {}, {}},
        {"StartInterstitialBeforeSplashFinished", {}, {}},
        {"FlurryEvent", {"FiveStarsOnGameplay#Gameplay#Classic"}, {}},
        {"FlurryEvent", {"LevelCompletedOnLanguage#Language#SR"}, {video("Ready#9")}},
        {"LevelUnlockedFlurryEvent", {"LevelUnlocked#World,1#Level,2"}, {}},
        {"FlurryEventEmpty", {"VideoRewardClicked"}, {}},
        {"SendNotification", {"86400", "Your reward is waiting", 11223310}, {}},
        {"CancelNotification", {11223310}, {}},
        {"isNetworkAvailable", {}, {}},
        {"IsInterstitialAvailable", {"2"}, {"KestrovaCMS.InterstitialStatus:Ready#2"}},
        {"IsBannerAvailable", {"1"}, {"KestrovaCMS.BannerStatus:NotReady"}},
        {"ShowBanner", {"1"}, {}},
        {"HideBanner", {}, {}},
        {"IsVumbleAdsAvailable", {"3"}, {"KestrovaCMS.VumbleStatus:NotReady#3"}},
        {"HideVumbleAds", {"3"}, {}},
        {"IsADreadyForActionForID", {"7"}, {"KestrovaCMS.ADstatus:NotReady#7"}},
        {"GetCurrentTimeFromServer", {}, {}},
        {"getValueFromServer", {"10", "83"}, {}},
    };
    Make();
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(DescribeRequest(c.method, c.args));
        EXPECT_EQ(Answers(c.method, c.args), c.answers);
        // After each row the overlay is gone and the time scale is back at 1. An ad that left the
        // game frozen would be caught at its own row.
        EXPECT_FALSE(plugin->overlay().active());
        EXPECT_FLOAT_EQ(world.engine().time().timeScale, 1);
    }
    // Requests without an answer are recorded too, so the count equals the number of rows.
    EXPECT_EQ(plugin->requests().size(), std::size(cases));
}

TEST_F(DesktopPluginTest, NetworkStateIsARealCheckOfTheContentAddress) {
    Make();
    EXPECT_EQ(plugin->CallBool("isNetworkAvailable"), true);
    // The content folder still exists, so the false below comes from the switch alone, which
    // outranks the check.
    plugin->switches().offline = true;
    EXPECT_EQ(plugin->CallBool("isNetworkAvailable"), false);

    settings.contentUrl = FileUrlFromPath(content.path() / "missing") + "/";
    // The new plug-in starts without the offline switch set on the previous one, so this false is
    // due to the missing folder.
    Make();
    EXPECT_EQ(plugin->CallBool("isNetworkAvailable"), false);

    std::vector<std::string> probed;
    plugin->SetConnectivityProbe([&](const std::string& url) {
        probed.push_back(url);
        return true;
    });
    // For a file address the probe's own result comes back from the same call: true here, though
    // the folder is still missing. A web address behaves differently, as the next test shows.
    EXPECT_EQ(plugin->CallBool("isNetworkAvailable"), true);
    EXPECT_EQ(probed, std::vector<std::string>{settings.contentUrl});
    world.StepFrames(2);
    EXPECT_TRUE(Inbox::entries().empty());  // a boolean request sends no message
}

TEST_F(DesktopPluginTest, AServerThatDoesNotAnswerNeverHoldsUpTheFrame) {
    settings.contentUrl = "https://content.test/seekscape/";
    Make();
    std::promise<void> answer;
    // A shared future can be copied, which lets the lambda be stored as a copyable function and
    // wait on the same gate in more than one check. A plain future could only be moved.
    std::shared_future<void> gate = answer.get_future().share();
    int probes = 0;
    plugin->SetConnectivityProbe([gate, &probes](const std::string&) {
        ++probes;
        // A host that does not answer: the check waits until the test lets it go.
        gate.wait_for(std::chrono::seconds(10));
        return false;
    });
    // Asked at start and on a resume while the host is silent: answered at once, one check.
    EXPECT_EQ(plugin->CallBool("isNetworkAvailable"), true);
    // Until a first check has finished the network is reported as available. The second ask joins
    // the check already under way instead of starting its own, so the count stays at 1.
    EXPECT_EQ(plugin->CallBool("isNetworkAvailable"), true);
    answer.set_value();
    // The counter is changed inside the check, so it is read only once FinishProbe has returned
    // and no check is running.
    plugin->FinishProbe();
    EXPECT_EQ(probes, 1);
    // The next ask has the finished check's answer and starts another.
    EXPECT_EQ(plugin->CallBool("isNetworkAvailable"), false);
    // The gate is already open, so this second check ends without waiting.
    plugin->FinishProbe();
    EXPECT_EQ(probes, 2);
}

TEST_F(DesktopPluginTest, WithNoActivityEveryRequestFailsLogsAndSendsNothing) {
    settings.standIn.noActivity = true;
    // An id here would normally bring an unprompted start-interstitial message, so the empty Inbox
    // below covers that path as well.
    settings.standIn.startInterstitialId = 3;  // not even the unprompted messages
    Make();
    Inbox::Clear();
    for (const char* method : {"CheckAndroidStore", "SetApkVersionCodeNative", "GetNativePlacementID", "SetAdMobAppId",
                               "CMSLoadingHidden", "HideBanner"})
        EXPECT_FALSE(plugin->Call(method).ok()) << method;
    for (const char* method : {"ShowInterstitial", "ShowExitInterstitial", "IsVideoRewardAvailable", "ShowVideoReward",
                               "FlurryEvent", "FlurryEventEmpty", "LevelUnlockedFlurryEvent"})
        EXPECT_FALSE(plugin->Call(method, {"6"}).ok()) << method;
    EXPECT_FALSE(plugin->Call("SendNotification", {"60", "x", 1}).ok());
    EXPECT_FALSE(plugin->Call("CancelNotification", {1}).ok());
    // The result is empty rather than false, which keeps "could not ask" apart from "no network".
    EXPECT_EQ(plugin->CallBool("isNetworkAvailable"), std::nullopt);
    world.StepFrames(3);
    EXPECT_TRUE(Inbox::entries().empty());
    EXPECT_TRUE(plugin->journal().lines().empty());
    EXPECT_FALSE(plugin->overlay().active());
    // One warning per failed request: 6 without arguments, 7 with "6", 2 for notifications and 1
    // for the boolean request make 16.
    EXPECT_EQ(world.CountLog(LogLevel::Warning), 16);
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "ShowVideoReward(\"6\") failed: no activity"));
}

TEST_F(DesktopPluginTest, UnknownMethodsAndWrongArgumentsFailAsTheMethodLookupWould) {
    Make();
    EXPECT_FALSE(plugin->Call("ShowInterstitialNow", {"2"}).ok());
    EXPECT_FALSE(plugin->Call("showinterstitial", {"2"}).ok());  // names are exact
    // The argument's type is part of the match: the number 2 is refused where the text "2" is
    // accepted. The reverse holds for the notification id, which must be a number.
    EXPECT_FALSE(plugin->Call("ShowInterstitial", {2}).ok());    // placements travel as text
    EXPECT_FALSE(plugin->Call("ShowInterstitial").ok());
    EXPECT_FALSE(plugin->Call("SendNotification", {"86400", "text", "11223310"}).ok());
    EXPECT_FALSE(plugin->Call("CancelNotification", {"11223310"}).ok());
    // The method exists but answers by message, so asking it for a boolean counts as a failure and
    // gives no value.
    EXPECT_EQ(plugin->CallBool("CheckAndroidStore"), std::nullopt);
    EXPECT_EQ(plugin->CallBool("isNetworkAvailableNow"), std::nullopt);
    world.StepFrames(2);
    EXPECT_TRUE(Inbox::entries().empty());
    EXPECT_TRUE(world.LogContains(LogLevel::Warning, "SendNotification(\"86400\", \"text\", \"11223310\") failed: "
                                                     "the plug-in's SendNotification takes (text, text, int)"));
}

TEST_F(DesktopPluginTest, AnalyticsNotificationsAndNoticesGoToTheJournalFileOneLineEach) {
    Make();
    plugin->Call("FlurryEvent", {"LevelCompletedOnLanguage#Language#EN"});
    plugin->Call("LevelUnlockedFlurryEvent", {"LevelUnlocked#World,2#Level,1"});
    plugin->Call("FlurryEventEmpty", {"DoubleCoinsVideoRewardClicked"});
    plugin->Call("SendNotification", {"86400", "Line one\nline \"two\"", 11223310});
    plugin->Call("CancelNotification", {11223310});
    plugin->Call("CMSLoadingStarted");
    plugin->Call("CMSLoadingHidden");
    plugin->Call("StartInterstitialBeforeSplashFinished");
    plugin->Call("CheckAndroidStore");  // answered, not journalled
    // Nine requests give eight lines. Line breaks and quotes inside an argument are escaped, which
    // keeps a notification text of two lines on one journal line.
    const Lines expected = {
        "FlurryEvent(\"LevelCompletedOnLanguage#Language#EN\")",
        "LevelUnlockedFlurryEvent(\"LevelUnlocked#World,2#Level,1\")",
        "FlurryEventEmpty(\"DoubleCoinsVideoRewardClicked\")",
        "SendNotification(\"86400\", \"Line one\\nline \\\"two\\\"\", 11223310)",
        "CancelNotification(11223310)",
        "CMSLoadingStarted()",
        "CMSLoadingHidden()",
        "StartInterstitialBeforeSplashFinished()",
    };
    EXPECT_EQ(plugin->journal().lines(), expected);
    // The plug-in is still alive here, so the lines must already have reached the file and not
    // wait in a buffer until it closes.
    std::ifstream file(data / "plugin.log");
    Lines fromFile;
    for (std::string line; std::getline(file, line);) fromFile.push_back(line);
    EXPECT_EQ(fromFile, expected);
}

TEST_F(DesktopPluginTest, ARewardedVideoHoldsItsOverlayInRealTimeWhileGameTimeIsFrozen) {
    settings.standIn.adOverlaySeconds = 2;
    Make();
    Inbox::Clear();
    // The real-time clock is the reference for the whole test, because game time stops while the
    // ad is up.
    const double shownAt = world.engine().time().realtimeSinceStartup;
    ASSERT_TRUE(plugin->Call("ShowVideoReward", {"6"}).ok());
    EXPECT_TRUE(plugin->overlay().active());
    EXPECT_TRUE(plugin->overlay().swallowsInput());
    EXPECT_EQ(plugin->overlay().kind(), desktop::FullScreenAdOverlay::Kind::RewardedVideo);
    EXPECT_EQ(plugin->overlay().caption(), "Rewarded video (2 s)");

    world.Step();
    EXPECT_EQ(Inbox::Lines(), (Lines{"KestrovaCMS.RegulateMusic:off", "KestrovaCMS.VideoRewardStatus:Started#6"}));
    EXPECT_FLOAT_EQ(world.engine().time().timeScale, 0);
    const double frozenGameTime = world.engine().time().time;

    // One frame and 1.5 s have passed, so a little under half a second remains. The caption shows
    // 1 s, which means the countdown rounds up.
    world.StepSeconds(1.5);
    EXPECT_EQ(Inbox::entries().size(), 2u);
    EXPECT_TRUE(plugin->overlay().active());
    EXPECT_EQ(plugin->overlay().caption(), "Rewarded video (1 s)");
    EXPECT_DOUBLE_EQ(world.engine().time().time, frozenGameTime);

    while (Inbox::entries().size() < 5 && world.engine().time().realtimeSinceStartup < shownAt + 5) world.Step();
    EXPECT_EQ(Inbox::Lines(), (Lines{"KestrovaCMS.RegulateMusic:off", "KestrovaCMS.VideoRewardStatus:Started#6",
                                     "KestrovaCMS.VideoRewardStatus:Ended#6", "KestrovaCMS.VideoRewardStatus:Reward#6",
                                     "KestrovaCMS.RegulateMusic:on"}));
    const double heldFor = world.engine().time().realtimeSinceStartup - shownAt;
    // The overlay can only end on a frame, so it may hold up to one frame longer than 2 s but not
    // shorter. The 1e-6 absorbs rounding in the summed frame times.
    EXPECT_GE(heldFor, 2 - 1e-6);
    EXPECT_LT(heldFor, 2 + TestWorld::kFrame + 1e-6);
    EXPECT_DOUBLE_EQ(world.engine().time().time, frozenGameTime);  // "on" comes after this frame's clock
    EXPECT_FALSE(plugin->overlay().active());
    EXPECT_FLOAT_EQ(world.engine().time().timeScale, 1);
    // The restored time scale takes effect with this step, the first in which game time moves
    // again.
    world.Step();
    EXPECT_GT(world.engine().time().time, frozenGameTime);
}

TEST_F(DesktopPluginTest, AdsAskedForWhileOneIsUpWaitTheirTurn) {
    settings.standIn.adOverlaySeconds = 0.5;
    Make();
    Inbox::Clear();
    plugin->Call("ShowInterstitial", {"2"});
    plugin->Call("ShowVideoReward", {"9"});
    // The first ad is on screen and not counted as waiting, so two requests give a queue of 1.
    EXPECT_EQ(plugin->overlay().waiting(), 1u);
    // A quarter of a second is half of the first ad's time. The queued video must not have
    // announced itself yet, not even with its own music off.
    world.StepSeconds(0.25);
    EXPECT_EQ(Inbox::Lines(), Lines{"KestrovaCMS.RegulateMusic:off"});
    // The 2 s leave ample room for both half-second ads. Music comes on between them, so each ad
    // sends its full sequence and the two never mix.
    world.StepSeconds(2);
    EXPECT_EQ(Inbox::Lines(),
              (Lines{"KestrovaCMS.RegulateMusic:off", "KestrovaCMS.RegulateMusic:on", "KestrovaCMS.RegulateMusic:off",
                     "KestrovaCMS.VideoRewardStatus:Started#9", "KestrovaCMS.VideoRewardStatus:Ended#9",
                     "KestrovaCMS.VideoRewardStatus:Reward#9", "KestrovaCMS.RegulateMusic:on"}));
}

TEST_F(DesktopPluginTest, TheStartInterstitialLetsTheSplashGoOnOnlyWhenItIsOver) {
    settings.standIn.adOverlaySeconds = 1;
    Make();
    Inbox::Clear();
    plugin->Call("ShowStartInterstitial", {"12"});
    EXPECT_EQ(plugin->overlay().title(), "Advertisement");
    // After 0.9 s of a 1 s ad nothing may be sent; the further 0.2 s passes the end. This kind of
    // ad sends no music messages, only the one that lets loading continue.
    world.StepSeconds(0.9);
    EXPECT_TRUE(Inbox::entries().empty());
    world.StepSeconds(0.2);
    EXPECT_EQ(Inbox::Lines(), Lines{"Preload.LoadSceneSetFakeLoading:"});
}

TEST_F(DesktopPluginTest, SwitchesMakeTheOtherEditionAndAPhoneWithoutVideos) {
    settings.standIn.amazonEdition = true;
    settings.standIn.videosReady = false;
    Make();
    EXPECT_EQ(Answers("CheckAndroidStore"), Lines{"GlobalVariables.SetAndroidStore:true"});
    EXPECT_EQ(Answers("IsVideoRewardAvailable", {"6"}), Lines{"KestrovaCMS.VideoRewardStatus:NotReady#6"});
    // With no video ready the request gets the NotReady status alone. Music is not switched off,
    // so there is nothing to switch back on.
    EXPECT_EQ(Answers("ShowVideoReward", {"6"}), Lines{"KestrovaCMS.VideoRewardStatus:NotReady#6"});
    EXPECT_EQ(Answers("FlurryEvent", {"LevelCompletedOnLanguage#Language#EN"}), Lines{});
    // The switch takes effect on the running plug-in with its next request, without another Make.
    plugin->switches().videosReady = true;
    EXPECT_EQ(Answers("IsVideoRewardAvailable", {"6"}), Lines{"KestrovaCMS.VideoRewardStatus:Ready#6"});
}

TEST_F(DesktopPluginTest, UnpromptedMessagesComeOnceOnTheirSettingsBeforeTheFirstAnswer) {
    settings.standIn.startInterstitialId = 12;
    settings.standIn.disableLog = true;
    settings.standIn.cmsReady = true;
    Make();
    // The unprompted messages wait from construction until frames run and are delivered ahead of
    // the first answer. The second exchange has only its own answer, so they are not repeated.
    EXPECT_EQ(Answers("CheckAndroidStore"),
              (Lines{"GlobalVariables.DisableLog:", "KestrovaCMS.OnCMSReady:true",
                     "KestrovaCMS.SetStartInterstitialAvailability:12", "GlobalVariables.SetAndroidStore:false"}));
    EXPECT_EQ(Answers("CheckAndroidStore"), Lines{"GlobalVariables.SetAndroidStore:false"});
}

TEST_F(DesktopPluginTest, TheVersionCodeMatchesTheServedGameVersion) {
    // Creates the parent folders as needed and replaces the file's earlier content, so the same
    // path can be written again with different versions.
    auto write = [](const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    };
    // The path file redirects to this subfolder, so finding 12 shows that the redirect was
    // followed.
    const std::filesystem::path served = content / "served";
    write(content / "AssetbundlesPath.xml", "<xml><path>" + FileUrlFromPath(served) + "/</path></xml>");
    write(served / "Android/com.kestrova.seekscape/LevelsVersion.xml",
          "<versions GameVersion=\"12\"><Level name=\"Level4\" version=\"3\"/></versions>");
    Make();
    EXPECT_EQ(plugin->VersionCode(), 12);
    EXPECT_EQ(Answers("SetApkVersionCodeNative"), Lines{"GlobalVariables.SetVersionCode:12"});

    // Without a path file the content folder itself is the base.
    std::filesystem::remove(content / "AssetbundlesPath.xml");
    write(content / "Android/com.kestrova.seekscape/LevelsVersion.xml", "<versions GameVersion=\"7\"/>");
    // The same plug-in returned 12 a moment ago, so the files are read again on each call and not
    // remembered from the first.
    EXPECT_EQ(plugin->VersionCode(), 7);

    // The cases are a value that is no number, an absent attribute, a number that is too large, a
    // negative one and text that is not XML. Each gives the fallback code instead of an error.
    for (const char* broken : {"<versions GameVersion=\"abc\"/>", "<versions/>", "<versions GameVersion=\"5000\"/>",
                               "<versions GameVersion=\"-3\"/>", "not xml at all <"}) {
        SCOPED_TRACE(broken);
        write(content / "Android/com.kestrova.seekscape/LevelsVersion.xml", broken);
        EXPECT_EQ(plugin->VersionCode(), DesktopPlugin::kFallbackVersionCode);
    }
    // A code set by switch takes precedence over the files. The version file still holds the last
    // broken text at this point, yet the answer is 345.
    plugin->switches().versionCode = 345;
    EXPECT_EQ(Answers("SetApkVersionCodeNative"), Lines{"GlobalVariables.SetVersionCode:345"});

    settings.contentUrl = "https://content.example/";
    Make();
    // A web content address gives the fallback code. The 345 set on the previous plug-in does not
    // carry over to this one.
    EXPECT_EQ(plugin->VersionCode(), DesktopPlugin::kFallbackVersionCode);
}

TEST_F(DesktopPluginTest, TheProtocolNamesMatchWhatTheStandInAnswers) {
    // The constants the game will use reach the same handlers as the texts above.
    Make();
    namespace P = protocol;
    // Both the request and the expected line are built from the protocol constants, so a mistyped
    // constant fails here even while the tests with literal names pass.
    EXPECT_EQ(Answers(std::string(P::ShowExitInterstitial), {"5"}),
              Lines{std::string(P::KestrovaCMSObject) + "." + std::string(P::InterstitialStatus) + ":NotReady#5"});
    EXPECT_EQ(Answers(std::string(P::GetNativePlacementID)),
              Lines{std::string(P::GlobalVariablesObject) + "." + std::string(P::SetNativePlacementID) + ":11111111"});
    EXPECT_EQ(plugin->CallBool(P::IsNetworkAvailable), true);
}

}  // namespace
