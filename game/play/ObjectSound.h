#pragma once

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

// A sound of the level picture that repeats on its own: an ambience of the location, or the
// idle sound of a hidden object (on its "AnimationHolder/AudioHolder"). It plays only while the
// music switch is on, since the player hears ambience as part of the music; the level's music
// switch stops and restarts every one of them.
class ObjectSound : public engine::Component {
public:
    ENGINE_CLASS_TABLE()


    // Seconds between two plays; must be positive. Set with the picture.
    float timeDelay = 0;
    // Also play once at the start.
    bool playOnAwake = false;

    // Plays now when playOnAwake is set, then every timeDelay seconds (the first time after
    // timeDelay). Starting again replaces the running repeat, so two starts never play twice as
    // often. A period that is not positive is a content fault: logged, and nothing repeats.
    void StartInvokingPlayAudioSound();
    // Plays the source from its start while the music switch is on and the source, its clip and
    // its object are there; otherwise nothing.
    void PlayAudioAfterDelay();
    // Ends the repeat and stops the source.
    void StopInvokingPlayAudioSound();

    // For a hidden object that was found: its audio holder now plays the find's click, so the
    // repeat ends for good, without cutting the click short, and the music switch no longer
    // starts or stops this sound.
    void Retire();
    bool retired() const { return retired_; }

    engine::AudioSource* audioSource() const { return audioSource_.get(); }

protected:
    void Awake() override;

private:
    engine::Ref<engine::AudioSource> audioSource_;
    bool retired_ = false;
    bool warnedPeriod_ = false;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kPlayMethod = engine::Named("PlayAudioAfterDelay", &ObjectSound::PlayAudioAfterDelay);
};

}  // namespace game
