/*
 * Taps the settings' switches and the tutorial reset, and checks each effect where it lands: the
 * live setting, the stored value, the switch's animation, the music tracks and the requests sent
 * to the plugin. SetUp leaves the settings open on a store that is past its first run, with all
 * three switches still on. The plugin's requests pile up over a test, so the tests compare counts
 * or clear the list first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/plugin/PluginArg.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/state/GlobalVariables.h"
#include "game/state/SoundManager.h"
#include "tests/game/menu/MapFixture.h"

namespace {

using G = game::GlobalVariables;
using game::SoundManager;

// The settings' switches, tapped where a player taps them.
class SettingsSwitchesTest : public menu_tests::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        NotAFirstRun();
        OpenMapByStart();
        OpenSettings();
    }
    engine::GameObject* Switch(const char* name) {
        return Manager().gameObject()->Find(std::string("Settings/AnimationHolder/Panel/Switches/") + name);
    }
    int Cancels() {
        int n = 0;
        for (const auto& r : plugin().requests()) n += r.method == "CancelNotification" ? 1 : 0;
        return n;
    }
};

TEST_F(SettingsSwitchesTest, EachSwitchFlipsStoresAndShowsItsSettingBothWays) {
    // One switch with its store key, a live reading of its setting and its animator's two state
    // names. `on` is a function because the setting must be read afresh after each tap; a plain
    // bool would keep the value from when the table was built.
    struct Row {
        const char* name;
        const char* key;
        std::function<bool()> on;
        engine::Animator* animator;
        const char* onState;
        const char* offState;
    };
    const Row rows[] = {
        {"SoundSwitch", "SoundOn", [] { return SoundManager::soundOn == 1; }, R().toggleSoundAnimator.get(), "ToggleSwitchON",
         "ToggleSwitchOFF"},
        {"MusicSwitch", "MusicOn", [] { return SoundManager::musicOn == 1; }, R().toggleMusicAnimator.get(), "ToggleSwitchON",
         "ToggleSwitchOFF"},
        {"NotificationsSwitch", "NotificationsOn", [] { return G::state.settings.notificationsOn; }, R().toggleNotificationsAnimator.get(),
         "ToggleButtonON", "ToggleButtonOFF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.on()) << "on at a first start";
        TapObject(Switch(row.name));
        world().StepFrames(2);
        EXPECT_FALSE(row.on());
        // With -1 as the default, a key that was never written cannot pass for a stored 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(row.key, -1), 0);
        EXPECT_EQ(row.animator->GetCurrentStateName(), row.offState);
        TapObject(Switch(row.name));
        world().StepFrames(2);
        EXPECT_TRUE(row.on());
        EXPECT_EQ(engine::PlayerPrefs::GetInt(row.key, -1), 1);
        EXPECT_EQ(row.animator->GetCurrentStateName(), row.onState);
    }
}

TEST_F(SettingsSwitchesTest, MusicOffSilencesTheMenuAndRemindersOffCancelsThePendingOnes) {
    // Counts the menu tracks that are playing, so the checks for 1 also catch two tracks sounding
    // together after the music comes back.
    auto playing = [] {
        int n = 0;
        for (const auto& track : SoundManager::Instance()->menuMusic) n += track->isPlaying() ? 1 : 0;
        return n;
    };
    world().StepSeconds(0.5);
    ASSERT_EQ(playing(), 1);
    TapObject(Switch("MusicSwitch"));
    world().StepSeconds(0.5);
    EXPECT_EQ(playing(), 0);
    TapObject(Switch("MusicSwitch"));
    world().StepSeconds(0.5);
    EXPECT_EQ(playing(), 1);

    // Cancel requests may have been sent before the tap, so only a rise in their number counts.
    const int before = Cancels();
    TapObject(Switch("NotificationsSwitch"));
    EXPECT_GT(Cancels(), before) << "switched off: every pending reminder cancelled";
    plugin().ClearRequests();
    // Pausing stands for the player leaving the app, the moment at which a reminder would be
    // scheduled. The list was cleared just before, and the app is resumed afterwards so that the
    // test does not end paused.
    world().engine().ApplicationPause(true);
    int scheduled = 0;
    for (const auto& r : plugin().requests()) scheduled += r.method == "SendNotification" ? 1 : 0;
    EXPECT_EQ(scheduled, 0) << "nothing is scheduled while reminders are off";
    world().engine().ApplicationPause(false);
}

TEST_F(SettingsSwitchesTest, TheTutorialResetButtonForgetsEveryTutorialSavesAndLeavesForTheMap) {
    engine::GameObject* reset = Manager().gameObject()->Find("Settings/AnimationHolder/Panel/Resets/ResetButton/Panel");
    ASSERT_TRUE(reset->GetComponent<engine::Button>()->interactable()) << "a tutorial was played";
    TapObject(reset);
    world().StepSeconds(1.5);
    // The keys must be gone, not set to 0, for each mode number from 0 to 9. The button is read
    // after the settings have closed, so its object has to outlive the visit.
    for (int mode = 0; mode < 10; ++mode) EXPECT_FALSE(engine::PlayerPrefs::HasKey(G::TutorialKey(mode))) << mode;
    EXPECT_FALSE(reset->GetComponent<engine::Button>()->interactable()) << "once per visit";
    EXPECT_EQ(CurrentMenu(), "LevelSelect");
}

}  // namespace
