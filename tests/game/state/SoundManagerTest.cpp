/*
 * Runs a SoundManager in a test world and checks its effects, its creation from stored preferences
 * and its two on/off switches. Start() from the fixture brings the service up and fills manager,
 * world, prefs and audio; a test then calls the service and reads back the sources, the recorded
 * audio events and the stored values. The switches are static members, so they outlive a single
 * service, and a test that starts again with other stored values resets the statics first.
 * Starts() counts the starts of one source and AllStarts() those of all sources since the events
 * were last cleared.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/SoundManager.h"
#include "tests/game/state/SoundFixture.h"

using game::SoundManager;
using namespace sound_tests;

namespace {

using SoundManagerTest = SoundFixture;

// ---- Effects.

TEST_F(SoundManagerTest, EveryEffectPlaysItsOwnSourceByItsNameWhileTheSoundSwitchIsOn) {
    Start();
    // The table pairs an operation's name with a pointer to the member that must sound, so an
    // operation wired to the wrong source fails here under its own name.
    for (const EffectCase& c : EffectCases()) {
        SCOPED_TRACE(c.operation);
        // Effects of earlier rounds may still be sounding. Clearing the events makes AllStarts()
        // count this round's starts alone.
        audio.ClearEvents();
        engine::AudioSource* own = (manager->*c.field).get();
        ASSERT_TRUE(manager->CallMethod(c.operation));
        EXPECT_TRUE(own->isPlaying());
        EXPECT_EQ(Starts(own), 1);
        EXPECT_EQ(AllStarts(), 1) << "another source played too";
        // Effects begin at position 0, unlike music, which starts at a random point in its clip.
        EXPECT_DOUBLE_EQ(audio.voice(own->voiceId())->startPosition, 0);
    }
}

TEST_F(SoundManagerTest, NoEffectPlaysWhenTheSwitchIsOffOrForcedOff) {
    struct Case {
        const char* label;
        int soundOn;
        bool forceTurnOff;
    };
    const Case cases[] = {
        {"switch off", 0, false},
        {"a stored value other than 1", 2, false},
        {"forced off", 1, true},
    };
    Start();
    // The events are not cleared between cases, so the zero expected from AllStarts() covers the
    // start-up and each case so far.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SoundManager::soundOn = c.soundOn;
        SoundManager::forceTurnOff = c.forceTurnOff;
        // CallMethod reports true although nothing sounds: the operation is found and run, and the
        // switch is applied inside it.
        for (const EffectCase& e : EffectCases()) EXPECT_TRUE(manager->CallMethod(e.operation));
        manager->Play_Sound(manager->soundFinishMenuCoinsReward.get());
        EXPECT_EQ(AllStarts(), 0);
    }
}

TEST_F(SoundManagerTest, AnEffectStillPlayingStartsAgainFromTheBeginning) {
    Start();
    manager->Play_Wrong();
    // Half a second moves the position well past the start; the bound of 0.4 leaves room for frame
    // rounding.
    world->StepSeconds(0.5);
    EXPECT_GT(manager->soundWrong->time(), 0.4);
    manager->Play_Wrong();
    EXPECT_TRUE(manager->soundWrong->isPlaying());
    // No frame has run since the second call, so a position of 0 can only come from a restart. The
    // start count of 2 shows that the same source was used again.
    EXPECT_DOUBLE_EQ(manager->soundWrong->time(), 0);
    EXPECT_EQ(Starts(manager->soundWrong.get()), 2);
}

TEST_F(SoundManagerTest, AnUnsetOrClipLessSourceMakesItsEffectDoNothing) {
    Start();
    // Three ways to have nothing to play: the reference itself is null, the source exists without
    // a clip, and a null source is passed in directly.
    manager->soundWinStar = nullptr;
    manager->soundWrong->SetClip(nullptr);
    manager->Play_WinStar();
    manager->Play_Wrong();
    manager->Play_Sound(nullptr);
    EXPECT_EQ(AllStarts(), 0);
}

TEST_F(SoundManagerTest, PlaySoundPlaysTheCallersSourceUnderTheSameSwitch) {
    engine::AudioSource* own = nullptr;
    // The lambda captures own by reference and runs while Start() builds the scene, so the pointer
    // is set before the first use below.
    Start([&](engine::Scene& scene) { own = Source(*scene.CreateObject("Animated"), "Own", 0.5); });
    manager->Play_Sound(own);
    EXPECT_EQ(Starts(own), 1);
    SoundManager::soundOn = 0;
    manager->Play_Sound(own);
    // The count stays at the 1 from the first call, because the events were not cleared in
    // between.
    EXPECT_EQ(Starts(own), 1);
}

// ---- Creation.

TEST_F(SoundManagerTest, FirstStartStoresBothSwitchesOnAndSaves) {
    Start();
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SoundOn", -1), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MusicOn", -1), 1);
    EXPECT_EQ(prefs->saveCount(), 1);
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(SoundManager::musicOn, 1);
}

TEST_F(SoundManagerTest, ALaterStartReadsTheStoredSwitches) {
    struct Case {
        int soundOn, musicOn;
    };
    // The pair 7 and 3 shows that stored values are taken over as they are, not reduced to 0 or 1.
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{7, 3}}) {
        SCOPED_TRACE(testing::Message() << "SoundOn " << c.soundOn << ", MusicOn " << c.musicOn);
        game::StateServices::ResetStatics();
        engine::PlayerPrefs::SetInt("SoundOn", c.soundOn);
        engine::PlayerPrefs::SetInt("MusicOn", c.musicOn);
        // Taken after the two SetInt calls, so that only saves made by the start itself would
        // raise the count.
        const int saves = prefs->saveCount();
        Start();
        EXPECT_EQ(SoundManager::soundOn, c.soundOn);
        EXPECT_EQ(SoundManager::musicOn, c.musicOn);
        EXPECT_EQ(prefs->saveCount(), saves) << "nothing to store on a later start";
    }
}

TEST_F(SoundManagerTest, AStoredSoundSwitchWithoutItsMusicSwitchKeepsTheMusicOnAndSaysSo) {
    engine::PlayerPrefs::SetInt("SoundOn", 0);
    Start();
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_EQ(SoundManager::musicOn, 1);
    EXPECT_TRUE(world->LogContains(engine::LogLevel::Warning, "music stays on"));
}

TEST_F(SoundManagerTest, TheServiceIsNamedAfterItsClassAndOutlivesTheFirstScene) {
    Start();
    world->AddScene("MainMenu", [](engine::Scene& scene) { scene.CreateObject("Menu"); });
    world->LoadScene("MainMenu");
    // The new scene is checked only after a frame has run, so that the load has taken effect.
    Step();
    ASSERT_EQ(world->engine().activeScene()->name(), "MainMenu");
    ASSERT_NE(SoundManager::Instance(), nullptr);
    EXPECT_EQ(SoundManager::Instance(), manager);
    EXPECT_EQ(manager->gameObject()->name(), "SoundManager");
    manager->Play_ButtonClick();
    EXPECT_TRUE(manager->soundButtonClick->isPlaying());
}

TEST_F(SoundManagerTest, InstanceFindsTheServiceOfTheLoadedScenesAndNoneWithout) {
    world = std::make_unique<testing_support::TestWorld>();
    world->Build([](engine::Scene& scene) { scene.CreateObject("Nothing"); });
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    game::StateServices::ResetStatics();
    Start();
    EXPECT_EQ(SoundManager::Instance(), manager);
}

// ---- Switches.
// The sound manager's own rules, below the settings' and the pause pop-up's switches, whose
// taps are tested with those screens.

TEST_F(SoundManagerTest, SoundOnOffFlipsStoresAndSaves) {
    struct Case {
        int before, after;
    };
    Start();
    // Only 1 counts as on. A stored 5 is therefore off, and flipping it gives 1, not 0.
    for (const Case c : {Case{1, 0}, Case{0, 1}, Case{5, 1}}) {
        SCOPED_TRACE(c.before);
        SoundManager::soundOn = c.before;
        const int saves = prefs->saveCount();
        manager->SoundOnOff();
        EXPECT_EQ(SoundManager::soundOn, c.after);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("SoundOn", -1), c.after);
        EXPECT_EQ(prefs->saveCount(), saves + 1);
    }
}

TEST_F(SoundManagerTest, MusicOffFadesTheMenuTrackOutBeforeTheSwitchIsCleared) {
    Start();
    manager->Play_MenuMusic();
    // Two frames let the fade in finish, so the fade out below starts from the full volume of 1.
    Step(2);
    const std::vector<int> playing = PlayingTracks(manager->menuMusic);
    ASSERT_EQ(playing.size(), 1u);
    engine::AudioSource* track = manager->menuMusic[static_cast<size_t>(playing[0])].get();
    audio.ClearEvents();

    manager->MusicOnOff();
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MusicOn", -1), 0);
    // One step of 0.5 is taken within the call: 1.0 becomes 0.5. Stop_MenuMusic does nothing once
    // musicOn is 0, so the fade has to start before the switch is cleared.
    EXPECT_FLOAT_EQ(track->volume(), 0.5f) << "the fade out started while the switch was on";
    EXPECT_EQ(AllStarts(), 0) << "no click when switching off";
    Step(2);
    EXPECT_FALSE(track->isPlaying());
}

TEST_F(SoundManagerTest, MusicOnPlaysTheClickUnderTheSoundSwitchAndAMenuTrack) {
    for (const int sound : {1, 0}) {
        SCOPED_TRACE(sound);
        game::StateServices::ResetStatics();
        engine::PlayerPrefs::SetInt("SoundOn", sound);
        // Music is stored as off, so the single MusicOnOff call below switches it on. The sound
        // switch varies by round and decides only about the click.
        engine::PlayerPrefs::SetInt("MusicOn", 0);
        Start();
        audio.ClearEvents();
        const int saves = prefs->saveCount();
        manager->MusicOnOff();
        EXPECT_EQ(SoundManager::musicOn, 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("MusicOn", -1), 1);
        EXPECT_EQ(prefs->saveCount(), saves + 1);
        EXPECT_EQ(manager->soundButtonClick->isPlaying(), sound == 1);
        EXPECT_EQ(PlayingTracks(manager->menuMusic).size(), 1u);
    }
}

}  // namespace
