/*
 * Follows the reminders from their XML table to the calls made on the plug-in. The start reads the
 * block of the selected language and cancels those reminders. Pausing or quitting schedules them
 * if the notifications switch is on, and resuming cancels them again whatever the switch says. The
 * plug-in records each request, so the tests clear the record before the step they examine and
 * then compare method names and arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/plugin/DesktopPlugin.h"
#include "desktop/settings/Settings.h"
#include "engine/core/Engine.h"
#include "engine/plugin/PluginArg.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/NotificationsManager.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"
#include "tests/game/state/StateFixture.h"

using game::NotificationsManager;
using GV = game::GlobalVariables;
using engine::PluginArgs;

namespace {

// Two usable English reminders around two unusable ones, one French, and a second English block
// that is never read.
constexpr const char* kTable = R"(<?xml version="1.0"?>
<xml>
  <language id="en">
    <n time="60">Come back</n>
    <n time="soon">Not a time</n>
    <n>No time at all</n>
    <n time="-30"><b>Bold</b> and plain</n>
  </language>
  <language id="fr">
    <n time="120">Reviens</n>
  </language>
  <language id="en">
    <n time="1">Never read</n>
  </language>
</xml>)";

class NotificationsManagerTest : public state_tests::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        // This small table stands in for the game's own, so the expected times and texts are known
        // exactly.
        WriteAsset("Languages/Notifications/Notifications.xml", kTable);
        WriteLanguage("fr");
    }
    // One step follows the start; by its end the table has been read and the cancel calls have
    // been sent.
    void Run() {
        Start();
        world().Step();
    }
    NotificationsManager& Reminders() { return *world().engine().FindFirst<NotificationsManager>(); }
    // Keeps the order of the requests and copies their arguments, so the result stays valid after
    // ClearRequests().
    std::vector<PluginArgs> Sent(const std::string& method) {
        std::vector<PluginArgs> out;
        for (const auto& r : plugin().requests())
            if (r.method == method) out.push_back(r.args);
        return out;
    }
    // The time travels as text and the identifier as a number. Identifiers count the usable
    // reminders from 11223310, not the table's rows: "-30" is the fourth row but gets 11223311.
    // Tags inside a text are dropped and their content kept.
    static const std::vector<PluginArgs>& EnglishSchedule() {
        static const std::vector<PluginArgs> schedule{{"60", "Come back", 11223310}, {"-30", "Bold and plain", 11223311}};
        return schedule;
    }
    static const std::vector<PluginArgs>& EnglishCancels() {
        static const std::vector<PluginArgs> cancels{{11223310}, {11223311}};
        return cancels;
    }
};

TEST_F(NotificationsManagerTest, TheLanguagesTableIsReadInOrderAndBadEntriesAreSkippedWithALogLine) {
    Run();
    // A negative time is still a whole number and is accepted.
    EXPECT_EQ(Reminders().listOfTimes, (std::vector<int>{60, -30}));
    EXPECT_EQ(Reminders().listOfNotificationTexts, (std::vector<std::string>{"Come back", "Bold and plain"}));
    // The log counts the rows of the language's block from 1, including the unusable ones.
    EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "Reminder 2 of \"en\" has no whole-number time"));
    EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "Reminder 3 of \"en\" has no whole-number time"));
}

TEST_F(NotificationsManagerTest, TheStartCancelsWhatTheLastRunLeftAndSchedulesNothing) {
    Run();
    EXPECT_EQ(Sent("CancelNotification"), EnglishCancels());
    EXPECT_TRUE(Sent("SendNotification").empty());
}

TEST_F(NotificationsManagerTest, LeavingSchedulesOnlyWithTheSwitchOnAndComingBackAlwaysCancels) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        Run();
        GV::state.settings.notificationsOn = on;
        // Drops the cancels sent by the start; otherwise the check that pausing cancels nothing
        // would see them.
        plugin().ClearRequests();
        world().engine().ApplicationPause(true);
        EXPECT_EQ(Sent("SendNotification"), on ? EnglishSchedule() : std::vector<PluginArgs>{});
        EXPECT_TRUE(Sent("CancelNotification").empty());
        plugin().ClearRequests();
        world().engine().ApplicationPause(false);
        // Cancelling ignores the switch, so reminders scheduled before it was turned off do not
        // outlive the player's return.
        EXPECT_EQ(Sent("CancelNotification"), EnglishCancels());
        EXPECT_TRUE(Sent("SendNotification").empty());
    }
}

TEST_F(NotificationsManagerTest, QuittingSchedulesTheSameRemindersAgain) {
    Run();
    GV::state.settings.notificationsOn = true;
    plugin().ClearRequests();
    world().engine().ApplicationPause(true);
    world().engine().ApplicationQuit();
    // Pausing and quitting each send the full set, the second time under the same identifiers.
    std::vector<PluginArgs> twice = EnglishSchedule();
    twice.insert(twice.end(), EnglishSchedule().begin(), EnglishSchedule().end());
    EXPECT_EQ(Sent("SendNotification"), twice);
}

TEST_F(NotificationsManagerTest, AnotherLanguageSchedulesItsOwnTextsUnderTheSameIdentifiers) {
    Run();
    ASSERT_TRUE(game::LanguageManager::Instance()->ChangeLanguage("fr"));
    // Called after the language change, because the reload takes the block of the language
    // selected at that moment.
    Reminders().ChangeNotificationsAccordingToLanguage();
    GV::state.settings.notificationsOn = true;
    plugin().ClearRequests();
    world().engine().ApplicationPause(true);
    // Numbering restarts with each language, so the only French reminder takes the identifier of
    // the first English one.
    EXPECT_EQ(Sent("SendNotification"), (std::vector<PluginArgs>{{"120", "Reviens", 11223310}}));
    EXPECT_TRUE(Sent("CancelNotification").empty()) << "a reload neither schedules nor cancels";
}

TEST_F(NotificationsManagerTest, ALanguageWithoutRemindersSendsNothing) {
    // German has its text tables but no block in the reminder table. There is no fall back to the
    // English reminders, and since nothing is cleared here, the checks cover the start as well.
    WriteLanguage("de");
    engine::PlayerPrefs::SetString("SelectedLanguage", "de");
    Run();
    GV::state.settings.notificationsOn = true;
    world().engine().ApplicationPause(true);
    world().engine().ApplicationPause(false);
    EXPECT_TRUE(Sent("SendNotification").empty());
    EXPECT_TRUE(Sent("CancelNotification").empty());
}

TEST_F(NotificationsManagerTest, AFailingPlugInCallIsLoggedAndTheOthersStillGo) {
    // The failures are set up before the game starts, so the cancel calls of the start already run
    // into them.
    Start([](engine::RecordingPlugin& p) {
        p.Fail("CancelNotification");
        p.Fail("SendNotification");
    });
    world().Step();
    EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "Nema native cancel notif!"));
    GV::state.settings.notificationsOn = true;
    plugin().ClearRequests();
    world().engine().ApplicationPause(true);
    // A failing call is still recorded, so two entries show that the first failure did not end the
    // loop.
    EXPECT_EQ(Sent("SendNotification").size(), 2u) << "each reminder is tried on its own";
    EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "Nema native set notif!"));
}

TEST_F(NotificationsManagerTest, TheDesktopStandInRecordsWhatAPhoneWouldShow) {
    // Uses the game's own table, so the expected number and texts are taken from the manager
    // rather than written here.
    UseGameAssets();
    auto& standIn = StartWith<desktop::DesktopPlugin>([](engine::Engine& engine) {
        auto plugin = std::make_unique<desktop::DesktopPlugin>(engine, desktop::Settings::Defaults(engine::Environment::FromMap({})),
                                                              std::filesystem::path());
        // A fixed answer keeps the test independent of the machine's network.
        plugin->SetConnectivityProbe([](const std::string&) { return true; });
        return plugin;
    });
    world().Step();
    GV::state.settings.notificationsOn = true;
    world().engine().ApplicationPause(true);
    // Stops here if the list is empty, because its first element is read below.
    ASSERT_FALSE(Reminders().listOfNotificationTexts.empty());
    int scheduled = 0;
    for (const std::string& line : standIn.journal().lines())
        if (line.find("SendNotification") != std::string::npos) {
            ++scheduled;
            // This prefix fits 11223310 to 11223319, which is ten reminders; an eleventh would get
            // 11223320 and fail the check.
            EXPECT_NE(line.find("1122331"), std::string::npos) << line;
        }
    EXPECT_EQ(scheduled, static_cast<int>(Reminders().listOfNotificationTexts.size()));
    bool firstText = false;
    for (const std::string& line : standIn.journal().lines())
        firstText = firstText || line.find(Reminders().listOfNotificationTexts[0]) != std::string::npos;
    EXPECT_TRUE(firstText);
}

}  // namespace
