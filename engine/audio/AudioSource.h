#pragma once

#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoiceSettings.h"
#include "engine/core/Component.h"

namespace engine {

class AudioBackend;

// Plays one clip at a time on its object. The source is the authority on what plays: whether it
// plays and where it is in the clip follow from the engine's clock, and the current backend only
// mirrors that. So isPlaying and time read the same with the mixer, headless or with no audio.
//
// The position advances on real (unscaled) time times the pitch: the mixer does not stop when the
// game freezes its clock (under an ad, the plug-in stops the music itself), and the position has
// to keep up with what is heard. A non-looping source stops at the clip's end; a looping one
// wraps.
//
// A source plays only while it is enabled on an active object: Play elsewhere does nothing, and
// deactivating, disabling or destroying it stops it.
class AudioSource : public Component {
public:
    ENGINE_CLASS_TABLE()
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    bool hasClip() const { return clip_ != nullptr; }
    // A new clip stops what was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // Starts at the position last given to SetTime since the previous start, else at 0; a source
    // that is playing restarts. Nothing without a clip (or with one of no length).
    void Play();
    // Back to the start; the next Play starts at 0.
    void Stop();
    // Holds the position; isPlaying is false until UnPause.
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    // Seconds into the clip. While playing it is a seek; stopped, it is where the next Play
    // starts. Held within 0..length.
    double time() const;
    void SetTime(double seconds);

    float volume() const { return volume_; }
    void SetVolume(float volume);  // held within 0..1
    // Playback speed, held within kMinPitch..kMaxPitch.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Silent while muted, the volume kept.
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Plays whenever the source becomes enabled on an active object, if it has a clip. Off by
    // default: every effect of a scene sits on a source, and only the rare ambience starts alone.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // The name this source's playback has in the backend.
    int voiceId() const { return voice_; }

    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 3.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static double Now();
    static AudioBackend* Backend();
    // The unwrapped position now; past the length means a non-looping clip has ended.
    double RawPosition(double now) const;
    bool Ended(double now) const;
    double Position(double now) const;
    // Settles a clip that ran out since the last look.
    void Refresh();
    // Starts the clock (and the voice) from a position.
    void Anchor(double position, double now);
    AudioVoiceSettings Settings() const;
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;

    bool playing_ = false;        // started and not stopped or ended; paused ones too
    bool paused_ = false;
    bool seekedWhilePaused_ = false;
    double anchorPosition_ = 0;   // position at anchorRealtime_ (paused: the held position)
    double anchorRealtime_ = 0;
    std::optional<double> startAt_;  // from SetTime, for the next Play
    bool warnedInactive_ = false;
    const int voice_;
};

}  // namespace engine
