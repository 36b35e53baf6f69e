#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "platform/headless/audio/HeadlessAudioEvent.h"
#include "platform/headless/audio/HeadlessAudioVoice.h"

namespace engine {

// Audio for tests: plays nothing, records every voice call with the time on the simulated
// clock, and makes clips of any length without files.
//
// Clip files and bytes are looked up among the ones registered with AddClip first; any other
// is measured from its WAV or Ogg Vorbis header, so built-in sounds load with their real length.
class HeadlessAudioBackend final : public AudioBackend {
public:
    HeadlessAudioBackend() = default;

    // A silent clip of that length.
    std::shared_ptr<AudioClip> MakeClip(std::string name, double lengthSeconds);
    // What LoadClipFile(path) or LoadClipBytes(path, ...) gives from now on.
    void AddClip(std::string path, double lengthSeconds);

    std::shared_ptr<AudioClip> LoadClipFile(const std::string& path) override;
    std::shared_ptr<AudioClip> LoadClipBytes(std::string name, std::span<const std::uint8_t> bytes) override;

    void StartVoice(int voice, const std::shared_ptr<AudioClip>& clip, double positionSeconds,
                    const AudioVoiceSettings& settings) override;
    void StopVoice(int voice) override;
    void PauseVoice(int voice) override;
    void ResumeVoice(int voice) override;
    void SetVoiceVolume(int voice, float volume) override;
    void SetVoicePitch(int voice, float pitch, double positionSeconds) override;
    void SetVoiceLoop(int voice, bool loop, double positionSeconds) override;
    void OnVoiceEnded(int voice) override;

    // None for a voice never started.
    const HeadlessAudioVoice* voice(int id) const;
    // Where the voice would be in its clip now, from the calls it received: what a mixer
    // following the engine would be playing.
    double VoicePosition(int id) const;
    int playingCount() const;
    const std::vector<HeadlessAudioEvent>& events() const { return events_; }
    int CountEvents(HeadlessAudioEvent::Kind kind, int voice = 0) const;  // 0: every voice
    void ClearEvents() { events_.clear(); }

private:
    static double Now();
    HeadlessAudioVoice* Find(int id);
    void Record(HeadlessAudioEvent::Kind kind, int voice, double position, float value);

    std::map<int, HeadlessAudioVoice> voices_;
    std::map<int, std::shared_ptr<AudioClip>> playingClips_;  // held while playing, as a mixer would
    std::map<std::string, double> registered_;
    std::vector<HeadlessAudioEvent> events_;
};

}  // namespace engine
