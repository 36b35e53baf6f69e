/*
 * Tests both directions of the bridge between the game and the native plugin. Calls on KestrovaCMS
 * become requests that RecordingPlugin keeps in order, and answers come back as text messages
 * addressed to an object and a method by name. Those answers change static flags, coins, the time
 * scale or the quit state, or are merely logged. Each test begins after a complete start whose own
 * requests and log lines have been cleared.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/menu/Preload.h"
#include "game/state/FakeLoading.h"
#include "game/state/GlobalVariables.h"
#include "game/state/KestrovaCMS.h"
#include "tests/game/state/StateFixture.h"

using engine::PluginArgs;
using engine::RecordingPlugin;
using game::GlobalVariables;
using game::KestrovaCMS;
using state_tests::StateFixture;

namespace {

class KestrovaCMSTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        Start();
        // The instance exists only once Start() has built the services, so it is fetched
        // afterwards. The assertion stops a test before it can use a null pointer.
        cms = KestrovaCMS::Instance();
        ASSERT_NE(cms, nullptr);
        // The start-up sends requests of its own. They are dropped here because several tests
        // compare the complete list or its size.
        plugin().ClearRequests();
        world().ClearLog();
    }
    // Posting just queues the message, and the frame step delivers it. Checks placed after Send()
    // can therefore rely on its effects.
    void Send(const std::string& method, const std::string& text) {
        world().PostMessage("KestrovaCMS", method, text);
        world().Step();
    }
    // Not owned: the component belongs to the engine, so the pointer is good just as long as the
    // started world.
    KestrovaCMS* cms = nullptr;
};

TEST_F(KestrovaCMSTest, TheBridgeNamesItsObjectForThePlugin) {
    EXPECT_EQ(cms->gameObject()->name(), "KestrovaCMS");
    EXPECT_EQ(world().engine().Find("AdBridge"), nullptr);
}

// Thirteen calls give eleven requests. IDs travel as decimal text, so the named placements arrive
// as "3" and "5", and calls without an ID send an empty argument list.
TEST_F(KestrovaCMSTest, RequestsCarryTheirPlacementsAsText) {
    cms->ShowInterstitial(KestrovaCMS::gameOverInterstitial2);
    cms->ShowStartInterstitial(12);
    cms->ShowExitInterstitial(KestrovaCMS::exitInterstitial);
    cms->IsVideoRewardAvailable(6);
    cms->ShowVideoReward(9);
    cms->ShowChartboostAd();
    cms->ShowVumbleAds(3);
    cms->CMSLoadingStarted();
    cms->CMSLoadingHidden();
    cms->StartInterstitialBeforeSplashFinished();
    // Setting the option and the field sends nothing. Both are kept until
    // GetValueFromServerByButton() puts them into one request, option first, so they have to be
    // set before it.
    cms->SetOptionIDByButton(10);
    cms->SetFieldIDByButton(83);
    cms->GetValueFromServerByButton();
    const std::vector<RecordingPlugin::Request> expected = {
        {"ShowInterstitial", PluginArgs{"3"}, false},
        {"ShowStartInterstitial", PluginArgs{"12"}, false},
        {"ShowExitInterstitial", PluginArgs{"5"}, false},
        {"IsVideoRewardAvailable", PluginArgs{"6"}, false},
        {"ShowVideoReward", PluginArgs{"9"}, false},
        {"ShowChartboostAd", PluginArgs{}, false},
        {"ShowVumbleAds", PluginArgs{"3"}, false},
        {"CMSLoadingStarted", PluginArgs{}, false},
        {"CMSLoadingHidden", PluginArgs{}, false},
        {"StartInterstitialBeforeSplashFinished", PluginArgs{}, false},
        {"getValueFromServer", PluginArgs{"10", "83"}, false},
    };
    EXPECT_EQ(plugin().requests(), expected);
}

// With no activity to talk to, each request fails during the call itself. The two interstitial
// calls at the top log their name and ID, the others a common error line, and none of them may
// quit the game.
TEST_F(KestrovaCMSTest, EveryRequestFailingAtOnceTakesItsFailureAction) {
    plugin().SetNoActivity(true);
    struct Case {
        const char* what;
        std::function<void(KestrovaCMS&)> call;
        const char* line;
    };
    const Case cases[] = {
        {"interstitial", [](KestrovaCMS& c) { c.ShowInterstitial(2); }, "ShowInterstitial:   2"},
        {"start interstitial", [](KestrovaCMS& c) { c.ShowStartInterstitial(12); }, "ShowStartInterstitial:   12"},
        {"exit interstitial", [](KestrovaCMS& c) { c.ShowExitInterstitial(5); }, "Error Contacting Android!"},
        {"video reward", [](KestrovaCMS& c) { c.ShowVideoReward(6); }, "Error Contacting Android!"},
        {"chartboost", [](KestrovaCMS& c) { c.ShowChartboostAd(); }, "Error Contacting Android!"},
        {"vumble", [](KestrovaCMS& c) { c.ShowVumbleAds(1); }, "Error Contacting Android!"},
        {"cover shown", [](KestrovaCMS& c) { c.CMSLoadingStarted(); }, "Error Contacting Android!"},
        {"cover hidden", [](KestrovaCMS& c) { c.CMSLoadingHidden(); }, "Error Contacting Android!"},
        {"splash ends", [](KestrovaCMS& c) { c.StartInterstitialBeforeSplashFinished(); }, "Error Contacting Android!"},
        {"banner", [](KestrovaCMS& c) { c.ShowBanner(1); }, "Error Contacting Android!"},
        {"server time", [](KestrovaCMS& c) { c.GetCurrentTimeFromServer(); }, "Error Contacting Android!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Most rows expect the same text, so a line left from the row before would hide a missing
        // one.
        world().ClearLog();
        c.call(*cms);
        EXPECT_TRUE(world().LogContains(c.line));
        EXPECT_FALSE(world().engine().quitRequested());
    }
}

// The failure takes the same path as a "NotReady#6" message, giving the same log line, and the
// contact error follows it.
TEST_F(KestrovaCMSTest, AnUnreachableVideoIsTakenAsNotReady) {
    plugin().SetNoActivity(true);
    cms->IsVideoRewardAvailable(6);
    const auto& log = world().log();
    // -1 means not found. The first check proves that the line exists, and the second that the
    // error came later, which also proves that the error was logged.
    int notReady = -1, contact = -1;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].text == "VIDEO IS NOT READY ID 6") notReady = static_cast<int>(i);
        if (log[i].text == "Error Contacting Android!") contact = static_cast<int>(i);
    }
    EXPECT_GE(notReady, 0);
    EXPECT_GT(contact, notReady);
}

// This check differs from the failing requests in the table above: when it cannot be made, the
// game quits. No answer could arrive, so waiting for one would leave the player stuck.
TEST_F(KestrovaCMSTest, AnUnansweredAvailabilityCheckQuits) {
    plugin().SetNoActivity(true);
    cms->IsInterstitialAvailable(4);
    EXPECT_TRUE(world().engine().quitRequested());
    EXPECT_TRUE(world().LogContains("IsInterstitialAvailable:   4"));
}

// A message is a status and an ID joined by '#'. The rows run in order on one balance, so the
// coins of a row include what was paid before it.
TEST_F(KestrovaCMSTest, RewardedVideoMessages) {
    // Memory and store begin with the same 100, because each row checks that they still agree
    // afterwards.
    GlobalVariables::state.progress.coins = 100;
    engine::PlayerPrefs::SetInt("Coins", 100);
    GlobalVariables::state.configuration.coinsForWatchedVideo = 20;
    struct Case {
        const char* text;
        const char* line;          // the log line it gives, "" for none
        const char* request;       // a request it makes, "" for none
        int coins;
    };
    // Only "Reward#6" pays, 100 + 20 = 120, and the rows after it must stay at 120. "Ready#6"
    // answers by requesting the video, while "Ready#9" is just logged. IDs are compared as text,
    // so "06" does not count as 6.
    const Case cases[] = {
        {"Ready#6", "VIDEO IS READY ID 6", "ShowVideoReward", 100},
        {"NotReady#6", "VIDEO IS NOT READY ID 6", "", 100},
        {"Started#6", "VIDEO AD STARTED", "", 100},
        {"Ended#6", "VIDEO AD ENDED", "", 100},
        // In the first scene, neither the menu nor a level: paid and saved, nothing more.
        {"Reward#6", "VIDEO AD REWARD", "", 120},
        {"Paid#6", "Losa poruka prosledjena VideoADAlert-u za ID: 6", "", 120},
        {"Ready#9", "VIDEO IS READY ID 9", "", 120},
        {"Reward#7", "Lose prosledjen ID 7 VideoADAlert-u", "", 120},
        {"Reward#06", "Lose prosledjen ID 06 VideoADAlert-u", "", 120},
        // Missing or unreadable fields change nothing.
        {"Reward", "", "", 120},
        {"Reward#", "", "", 120},
        {"#6", "", "", 120},
        {"Reward#six", "", "", 120},
        {"", "", "", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        plugin().ClearRequests();
        world().ClearLog();
        Send("VideoRewardStatus", c.text);
        if (*c.line) {
            EXPECT_TRUE(world().LogContains(c.line));
        }
        if (*c.request) {
            ASSERT_EQ(plugin().requests().size(), 1u);
            EXPECT_EQ(plugin().requests()[0].method, c.request);
        } else {
            EXPECT_TRUE(plugin().requests().empty());
        }
        EXPECT_EQ(GlobalVariables::state.progress.coins, c.coins);
        EXPECT_EQ(Int("Coins"), c.coins);
    }
}

TEST_F(KestrovaCMSTest, InterstitialAndVumbleStatus) {
    struct Case {
        const char* method;
        const char* text;
        bool quits;
        const char* request;
        const char* line;
    };
    // "NotReady#5" is the one row that quits. It stands last because nothing in the loop resets
    // the quit request, so a row after it would find it set. "NotReady#05" is reported as
    // unavailable but does not quit.
    const Case cases[] = {
        {"InterstitialStatus", "Ready#2", false, "", "Interstitial sa ID-jem: 2 je dostupan"},
        {"InterstitialStatus", "NotReady#2", false, "", "Interstitial sa ID-jem: 2 nije dostupan"},
        {"InterstitialStatus", "NotReady#05", false, "", "Interstitial sa ID-jem: 05 nije dostupan"},
        {"InterstitialStatus", "Shown#5", false, "", "GRESKA. Lose prosledjena poruka f-ji InterstitialStatus"},
        {"InterstitialStatus", "NotReady", false, "", ""},
        {"InterstitialStatus", "NotReady#five", false, "", ""},
        {"VumbleStatus", "Ready#3", false, "ShowVumbleAds", "VumbleAd sa ID-jem: 3 je dostupan"},
        {"VumbleStatus", "NotReady#3", false, "", "VumbleAd sa ID-jem: 3 nije dostupan"},
        {"VumbleStatus", "Ready#x", false, "", ""},
        {"VumbleStatus", "Ready", false, "", ""},
        {"InterstitialStatus", "NotReady#5", true, "", "Interstitial sa ID-jem: 5 nije dostupan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.text);
        plugin().ClearRequests();
        world().ClearLog();
        Send(c.method, c.text);
        EXPECT_EQ(world().engine().quitRequested(), c.quits);
        if (*c.request) {
            ASSERT_EQ(plugin().requests().size(), 1u);
            // The ID from the message is handed on, so "Ready#3" leads to a request with the
            // argument "3".
            EXPECT_EQ(plugin().requests()[0], (RecordingPlugin::Request{c.request, PluginArgs{"3"}, false}));
        } else {
            EXPECT_TRUE(plugin().requests().empty());
        }
        if (*c.line) {
            EXPECT_TRUE(world().LogContains(c.line));
        }
    }
}

TEST_F(KestrovaCMSTest, StartInterstitialAnnouncements) {
    struct Case {
        const char* text;
        int id;
        bool ready;
    };
    // The rows build on each other. A positive number is stored and marks the ad as ready. After
    // "12", a "0" takes the readiness back but leaves the ID at 12, and "-3" does the same to 7.
    const Case cases[] = {{"12", 12, true}, {"0", 12, false}, {"7", 7, true}, {"-3", 7, false},
                          {"abc", 7, false}, {"", 7, false}, {"4", 4, true}, {"4x", 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Send("SetStartInterstitialAvailability", c.text);
        EXPECT_EQ(KestrovaCMS::START_INTERSTITIAL_ID, c.id);
        EXPECT_EQ(KestrovaCMS::startInterstitialReady, c.ready);
    }
}

TEST_F(KestrovaCMSTest, MusicRegulationFreezesAndRestoresTime) {
    struct Case {
        const char* text;
        float scale;
    };
    // Upper and lower case are treated alike. The third row sends "off" while time already stands
    // still, and the "on" after it must still restore 1, so the frozen 0 may not be remembered as
    // the scale to return to.
    const Case cases[] = {{"off", 0}, {"Off", 0}, {"off", 0}, {"on", 1}, {"ON", 1}, {"", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Send("RegulateMusic", c.text);
        EXPECT_EQ(engine::Time::timeScale(), c.scale);
    }
}

TEST_F(KestrovaCMSTest, StatusMessagesThatOnlyReport) {
    struct Case {
        const char* method;
        const char* text;
        const char* line;
    };
    // Unknown statuses are logged as errors and leave the flags alone: "yes" and "Maybe" change
    // neither result checked below. A server value is accepted just for option 10 and field 83,
    // each wrong one has its own error line, and two fields instead of three are refused.
    const Case cases[] = {
        {"OnCMSReady", "true", "CMS je inicijalizovan :)"},
        {"OnCMSReady", "false", "Doslo je do greske, CMS jos uvek nije inicijalizovan!"},
        {"OnCMSReady", "yes", "GRESKA. Lose prosledjena poruka f-ji OnCMSReady"},
        {"BannerStatus", "Ready", "BANNER READY"},
        {"BannerStatus", "NotReady", "BANNER UNAVAILABLE"},
        {"BannerStatus", "Maybe", "GRESKA. Lose prosledjena poruka f-ji BannerStatus"},
        {"ADstatus", "Ready#4", "Reklama sa ID: 4 je spremna"},
        {"ADstatus", "NotReady#4", "Reklama sa ID: 4 nije spremna"},
        {"ADstatus", "Gone#4", "GRESKA. Lose prosledjena poruka f-ji ADstatus"},
        {"ReturnedValueFromServer", "42#10#83", "Procitana vrednost sa servera je: 42 , za optionID: 10 , za fieldID: 83"},
        {"ReturnedValueFromServer", "42#11#83", "GRESKA. Lose prosledjena option_ID f-ji ReturnedValueFromServer iz Native dela"},
        {"ReturnedValueFromServer", "42#10#84", "GRESKA. Lose prosledjena field_ID f-ji ReturnedValueFromServer iz Native dela"},
        {"ReturnedValueFromServer", "42#10", "needs a value, an option and a field"},
        {"CurrentTime", "2026-12-26 10:00:00", "Trenutno vreme na serveru je: 2026-12-26 10:00:00"},
        {"ShowMessage", "hello", "showMessage hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.text);
        world().ClearLog();
        Send(c.method, c.text);
        EXPECT_TRUE(world().LogContains(c.line));
    }
    EXPECT_FALSE(KestrovaCMS::CMSinitialized);  // the last OnCMSReady that counted said "false"
    EXPECT_TRUE(KestrovaCMS::bannerReady);

    // Only "Ready" sets the flag, so an unknown word leaves it false.
    Send("FakeLoadingStatus", "Waiting");
    EXPECT_FALSE(KestrovaCMS::fakeLoadingReady);
    Send("FakeLoadingStatus", "Ready");
    Send("FakeLoadingStatus", "NotReady");
    EXPECT_TRUE(KestrovaCMS::fakeLoadingReady);  // never cleared
    // The log was last cleared before the final table row, so the check below also covers the fake
    // loading messages.
    Send("RewardPlayerAfterVideoWatched", "anything");
    EXPECT_FALSE(world().LogContains(engine::LogLevel::Warning, "dropped"));
}

TEST_F(KestrovaCMSTest, TheSplashHandOverReachesThePreloadObjectByName) {
    world().AddScene("MainMenu", [](engine::Scene&) {});
    // The object must carry exactly this name, because the message below is addressed by it.
    world().engine().activeScene()->CreateObject("Preload")->AddComponent<game::Preload>();
    plugin().ClearRequests();
    world().PostMessage("Preload", "LoadSceneSetFakeLoading", "");
    // The message has to be delivered and the scene load it starts has to finish before the
    // checks, hence two frames.
    world().StepFrames(2);
    EXPECT_TRUE(game::FakeLoading::showFakeLoading);
    // The order counts: the loading cover is reported hidden before the start interstitial is
    // asked for.
    EXPECT_EQ(plugin().methods(), (std::vector<std::string>{"CMSLoadingHidden", "StartInterstitialBeforeSplashFinished"}));
    EXPECT_EQ(world().engine().activeScene()->name(), "MainMenu");
}

}  // namespace
