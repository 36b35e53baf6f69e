#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioVoiceSettings.h"

namespace engine {

// What plays the sound: decodes clips and mirrors the voices of the audio sources. The sources
// keep the authoritative state (playing, position on the clock), so the game behaves the same
// with a real mixer, a silent one or none; a backend never reports back.
//
// A voice is one source's playback, named by the source's voice id. Starting a voice that is
// already playing replaces it (that is how a source seeks). Positions are clip seconds.
class AudioBackend {
public:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;
    // Stops being the current backend.
    virtual ~AudioBackend();

    // The process-wide backend the sources talk to (the engine's, from PlatformServices, or one a
    // test sets); none means silence.
    static AudioBackend* Current();
    // Returns the previous one.
    static AudioBackend* SetCurrent(AudioBackend* backend);

    // None, with a warning naming the clip, for a file or bytes that do not decode.
    virtual std::shared_ptr<AudioClip> LoadClipFile(const std::string& path) = 0;
    virtual std::shared_ptr<AudioClip> LoadClipBytes(std::string name, std::span<const std::uint8_t> bytes) = 0;
    // A clip the backend may decode on its first play instead of now (AudioClip::Deferred); as
    // LoadClipFile unless the backend has a reason to wait.
    virtual std::shared_ptr<AudioClip> LoadClipFileWhenPlayed(const std::string& path) { return LoadClipFile(path); }

    virtual void StartVoice(int voice, const std::shared_ptr<AudioClip>& clip, double positionSeconds,
                            const AudioVoiceSettings& settings) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual void PauseVoice(int voice) = 0;
    virtual void ResumeVoice(int voice) = 0;
    virtual void SetVoiceVolume(int voice, float volume) = 0;
    // The position is where the source is when the change happens, for mixers that can only
    // change speed or looping by restarting the voice there.
    virtual void SetVoicePitch(int voice, float pitch, double positionSeconds) = 0;
    virtual void SetVoiceLoop(int voice, bool loop, double positionSeconds) = 0;
    // The engine's clock reached the end of a non-looping voice. A mixer lets its voice finish
    // on its own (its clock may lag by a buffer); it only may let go of the voice.
    virtual void OnVoiceEnded(int /*voice*/) {}
    // The source of the voice is gone: whatever the mixer still holds of it (a tail it let finish)
    // goes now, clip and all.
    virtual void OnVoiceOwnerGone(int /*voice*/) {}
};

}  // namespace engine
