/*
 * Checks the repeating ambience of a picture: when ObjectSound starts its source, and how the
 * music switch stops and restarts it. MakeAmbience builds one from a template, with or without a
 * source and a clip, and the tests then step the clock and count the starts. Changing
 * SoundManager::musicOn does not by itself stop a running repeat here, so the tests pair it with
 * StopInvokingPlayAudioSound or StartInvokingPlayAudioSound.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/play/ObjectSound.h"
#include "game/state/SoundManager.h"
#include "tests/game/play/PlayFixture.h"

using game::ObjectSound;
using game::SoundManager;
using namespace play_tests;

namespace {

class ObjectSoundTest : public PlayFixture {
protected:
    // An ambience of the picture, woken once its fields are set.
    ObjectSound* MakeAmbience(float period, bool playOnAwake, bool withClip = true, bool withSource = true) {
        engine::Template tmpl;
        tmpl.name = "Birds";
        ObjectSound* made = nullptr;
        tmpl.build = [&](engine::GameObject& root) {
            if (withSource) {
                auto* s = root.AddComponent<engine::AudioSource>();
                if (withClip) s->SetClip(audio.MakeClip("birds", 1.0));
            }
            made = root.AddComponent<ObjectSound>();
            made->timeDelay = period;
            made->playOnAwake = playOnAwake;
        };
        // The build function runs inside this call and fills made, which it captured by reference.
        world->engine().Instantiate(tmpl);
        return made;
    }
};

TEST_F(ObjectSoundTest, AmbienceFollowsTheMusicSwitchNotTheSoundSwitch) {
    struct Case {
        int soundOn, musicOn;
        bool playOnAwake;
        int playsIn10Seconds;  // period 3 s: at 3, 6 and 9, and at 0 with playOnAwake
    };
    // The value 1 alone counts as on: with musicOn at 2 nothing plays, not even the start.
    const Case cases[] = {
        {1, 1, false, 3}, {1, 1, true, 4}, {0, 1, false, 3}, {0, 1, true, 4},
        {1, 0, false, 0}, {1, 0, true, 0}, {0, 0, true, 0}, {1, 2, true, 0},
    };
    StartLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.soundOn << " music " << c.musicOn << " awake " << c.playOnAwake);
        SoundManager::soundOn = c.soundOn;
        SoundManager::musicOn = c.musicOn;
        ObjectSound* ambience = MakeAmbience(3, c.playOnAwake);
        world->StepSeconds(10);
        EXPECT_EQ(Starts(ambience->audioSource()), c.playsIn10Seconds);
        // Removed before the next case, so that its repeat does not run on beside the new one.
        world->engine().DestroyImmediate(ambience->gameObject());
    }
}

TEST_F(ObjectSoundTest, TheMusicSwitchStopsTheRepeatAndTheSoundAndStartsBothAgain) {
    StartLevel();
    ObjectSound* ambience = MakeAmbience(3, false);
    engine::AudioSource* source = ambience->audioSource();
    world->StepSeconds(3.1);
    ASSERT_EQ(Starts(source), 1);
    // The clip lasts 1 s and began at 3 s, so at 3.1 s it is still sounding and the stop below has
    // something to cut.
    EXPECT_TRUE(source->isPlaying());

    SoundManager::musicOn = 0;
    ambience->StopInvokingPlayAudioSound();
    EXPECT_FALSE(source->isPlaying());
    world->StepSeconds(10);
    EXPECT_EQ(Starts(source), 1);

    // On again: the period counts from the switch; a second start does not double the repeat.
    SoundManager::musicOn = 1;
    ambience->StartInvokingPlayAudioSound();
    ambience->StartInvokingPlayAudioSound();
    // With the 0.2 s below this makes 3.1 s from the switch, just past one period.
    world->StepSeconds(2.9);
    EXPECT_EQ(Starts(source), 1);
    world->StepSeconds(0.2);
    EXPECT_EQ(Starts(source), 2);
    world->StepSeconds(3);
    // At 6.1 s from the switch one repeat has added two plays to the first; a doubled one would
    // have added four.
    EXPECT_EQ(Starts(source), 3);
}

TEST_F(ObjectSoundTest, WithoutASourceOrAClipNothingPlaysOrStops) {
    StartLevel();
    ObjectSound* noClip = MakeAmbience(1, true, /*withClip=*/false);
    ObjectSound* noSource = MakeAmbience(1, true, false, /*withSource=*/false);
    world->StepSeconds(3);
    noClip->StopInvokingPlayAudioSound();
    noSource->StopInvokingPlayAudioSound();
    // Called directly, so the play step itself meets the lack of a source without waiting for the
    // repeat.
    noSource->PlayAudioAfterDelay();
    // Counted over the whole audio backend, as one of the two has no source to ask.
    EXPECT_EQ(audio.CountEvents(Kind::Start), 0);
}

TEST_F(ObjectSoundTest, APeriodThatIsNotPositivePlaysOnlyTheStartAndSaysSo) {
    StartLevel();
    ObjectSound* ambience = MakeAmbience(0, true);
    world->StepSeconds(2);
    // The one play is that of playOnAwake; a period of 0 sets up no repeat.
    EXPECT_EQ(Starts(ambience->audioSource()), 1);
    EXPECT_TRUE(world->LogContains(engine::LogLevel::Warning, "no usable period"));
}

}  // namespace
