#include "platform/headless/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioFileProbe.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Without a running engine the clock stands at 0, so voice positions stay at their start points.
double HeadlessAudioBackend::Now() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->time().realtimeSinceStartup : 0;
}

std::shared_ptr<AudioClip> HeadlessAudioBackend::MakeClip(std::string name, double lengthSeconds) {
    return AudioClip::Silent(std::move(name), lengthSeconds);
}

// Registering the same path again replaces its length.
void HeadlessAudioBackend::AddClip(std::string path, double lengthSeconds) {
    registered_[std::move(path)] = lengthSeconds;
}

// Registered lengths win, so such a file need not exist on disk. The lookup uses the full path
// while the clip takes the bare file name: "music/theme.ogg" becomes "theme".
std::shared_ptr<AudioClip> HeadlessAudioBackend::LoadClipFile(const std::string& path) {
    const std::string name = std::filesystem::path(path).stem().string();
    if (auto it = registered_.find(path); it != registered_.end()) return MakeClip(name, it->second);
    auto length = AudioFileProbe::LengthOfFile(path);
    if (!length) {
        Log::Warning("Audio clip '" + path + "' is missing or not a sound we read");
        return nullptr;
    }
    return MakeClip(name, *length);
}

std::shared_ptr<AudioClip> HeadlessAudioBackend::LoadClipBytes(std::string name, std::span<const std::uint8_t> bytes) {
    if (auto it = registered_.find(name); it != registered_.end()) return MakeClip(std::move(name), it->second);
    auto length = AudioFileProbe::LengthSeconds(bytes);
    if (!length) {
        Log::Warning("Audio clip '" + name + "' is not a sound we read");
        return nullptr;
    }
    return MakeClip(std::move(name), *length);
}

HeadlessAudioVoice* HeadlessAudioBackend::Find(int id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

const HeadlessAudioVoice* HeadlessAudioBackend::voice(int id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

// The clip's name is copied from the voice, which keeps it after a stop, so Stop and End events
// still tell what was playing.
void HeadlessAudioBackend::Record(HeadlessAudioEvent::Kind kind, int voice, double position, float value) {
    const HeadlessAudioVoice* v = this->voice(voice);
    events_.push_back({kind, voice, v ? v->clip : std::string(), position, value, Now()});
}

// Creates the voice on first use. A restart resets its state, but starts and volumes keep growing
// as a history over all its runs.
void HeadlessAudioBackend::StartVoice(int voice, const std::shared_ptr<AudioClip>& clip, double positionSeconds,
                                      const AudioVoiceSettings& settings) {
    HeadlessAudioVoice& v = voices_[voice];
    v.clip = clip ? clip->name() : std::string();
    v.playing = true;
    v.paused = false;
    v.ended = false;
    v.startPosition = positionSeconds;
    v.startRealtime = Now();
    v.volume = settings.volume;
    v.pitch = settings.pitch;
    v.loop = settings.loop;
    v.starts += 1;
    v.volumes.push_back(settings.volume);
    playingClips_[voice] = clip;
    Record(HeadlessAudioEvent::Kind::Start, voice, positionSeconds, settings.volume);
}

// Unlike OnVoiceEnded this leaves ended as it was, so a stopped voice can be told from one that
// ran out.
void HeadlessAudioBackend::StopVoice(int voice) {
    HeadlessAudioVoice* v = Find(voice);
    if (!v) return;
    v->playing = false;
    v->paused = false;
    v->stops += 1;
    playingClips_.erase(voice);
    Record(HeadlessAudioEvent::Kind::Stop, voice, 0, 0);
}

void HeadlessAudioBackend::PauseVoice(int voice) {
    HeadlessAudioVoice* v = Find(voice);
    if (!v || !v->playing || v->paused) return;
    // Keep the held position as the restart point, so VoicePosition stands still.
    v->startPosition = VoicePosition(voice);
    // Set only after the position is read: once paused, VoicePosition returns the old start point
    // and the time played since would be lost.
    v->paused = true;
    Record(HeadlessAudioEvent::Kind::Pause, voice, v->startPosition, 0);
}

void HeadlessAudioBackend::ResumeVoice(int voice) {
    HeadlessAudioVoice* v = Find(voice);
    if (!v || !v->paused) return;
    v->paused = false;
    // Timing begins again from the held position, so the length of the pause is not counted as
    // played.
    v->startRealtime = Now();
    Record(HeadlessAudioEvent::Kind::Resume, voice, v->startPosition, 0);
}

void HeadlessAudioBackend::SetVoiceVolume(int voice, float volume) {
    HeadlessAudioVoice* v = Find(voice);
    if (!v) return;
    v->volume = volume;
    v->volumes.push_back(volume);
    Record(HeadlessAudioEvent::Kind::Volume, voice, 0, volume);
}

// The caller passes the current position, which becomes the new start point. Without that, the new
// pitch would be applied to the time already played as well.
void HeadlessAudioBackend::SetVoicePitch(int voice, float pitch, double positionSeconds) {
    HeadlessAudioVoice* v = Find(voice);
    if (!v) return;
    v->pitch = pitch;
    v->startPosition = positionSeconds;
    v->startRealtime = Now();
    Record(HeadlessAudioEvent::Kind::Pitch, voice, positionSeconds, pitch);
}

void HeadlessAudioBackend::SetVoiceLoop(int voice, bool loop, double positionSeconds) {
    HeadlessAudioVoice* v = Find(voice);
    if (!v) return;
    v->loop = loop;
    v->startPosition = positionSeconds;
    v->startRealtime = Now();
    Record(HeadlessAudioEvent::Kind::Loop, voice, positionSeconds, loop ? 1.0f : 0.0f);
}

void HeadlessAudioBackend::OnVoiceEnded(int voice) {
    HeadlessAudioVoice* v = Find(voice);
    if (!v) return;
    v->playing = false;
    v->paused = false;
    v->ended = true;
    playingClips_.erase(voice);
    Record(HeadlessAudioEvent::Kind::End, voice, 0, 0);
}

// Start point plus elapsed time times pitch. From 2 s, after 3 s at pitch 2, it is 8; with a clip
// of 5 s a looping voice wraps to 3 and any other stays at 5. A stopped or unknown voice gives 0.
double HeadlessAudioBackend::VoicePosition(int id) const {
    const HeadlessAudioVoice* v = voice(id);
    if (!v || !v->playing) return 0;
    if (v->paused) return v->startPosition;
    double position = v->startPosition + (Now() - v->startRealtime) * v->pitch;
    auto clip = playingClips_.find(id);
    const double length = clip != playingClips_.end() && clip->second ? clip->second->length() : 0;
    // Without a known length there is nothing to wrap or cap at, so the raw position is returned.
    if (length <= 0) return position;
    return v->loop ? std::fmod(position, length) : std::min(position, length);
}

int HeadlessAudioBackend::playingCount() const {
    int n = 0;
    for (const auto& [id, v] : voices_) n += v.playing && !v.paused;
    return n;
}

// Voice 0 stands for all voices here, so it can't be used to count the events of a voice with that
// id.
int HeadlessAudioBackend::CountEvents(HeadlessAudioEvent::Kind kind, int voice) const {
    int n = 0;
    for (const auto& e : events_) n += e.kind == kind && (voice == 0 || e.voice == voice);
    return n;
}

}  // namespace engine
