/*
 * Tracks playback by arithmetic instead of asking the mixer: an anchor pairs a clip position with
 * a clock time, and the current position follows from the time passed and the pitch. Changes to
 * speed, looping or position set a new anchor first, then tell the backend if there is one.
 * Refresh notices that a clip has run out, on each Update and at the start of calls whose outcome
 * depends on it. A position set while stopped waits in startAt_ for the next Play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
int g_nextVoice = 1;
}  // namespace

const ClassTable& AudioSource::StaticTable() {
    static const auto table = ClassTable::Extending(Component::StaticTable())
                                  .Method("Play", &AudioSource::Play)
                                  .Method("Stop", &AudioSource::Stop)
                                  .Method("Pause", &AudioSource::Pause)
                                  .Method("UnPause", &AudioSource::UnPause);
    return table;
}

AudioSource::AudioSource() : voice_(g_nextVoice++) {}

AudioSource::~AudioSource() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (playing_) backend->StopVoice(voice_);
    // Sent even when nothing plays, since the mixer may still hold a tail after the clip's end.
    backend->OnVoiceOwnerGone(voice_);
}

double AudioSource::Now() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->time().realtimeSinceStartup : 0;
}

AudioBackend* AudioSource::Backend() { return AudioBackend::Current(); }

// Anchored at 2 s when the clock read 10, with pitch 1.5, the position at 12 is 2 + 2 * 1.5 = 5 s.
// The result may lie past the clip's end; while paused or stopped it is the anchor itself.
double AudioSource::RawPosition(double now) const {
    if (!playing_ || paused_) return anchorPosition_;
    return anchorPosition_ + (now - anchorRealtime_) * pitch_;
}

bool AudioSource::Ended(double now) const {
    // playing_ is tested first because it implies a clip; otherwise clip_ may be null.
    return playing_ && !paused_ && !loop_ && RawPosition(now) >= clip_->length();
}

double AudioSource::Position(double now) const {
    const double raw = RawPosition(now);
    if (!playing_) return raw;
    // A 3 s clip at raw 7 s is 1 s into its third lap.
    if (loop_) return std::fmod(raw, clip_->length());
    return std::min(raw, clip_->length());
}

void AudioSource::Refresh() {
    if (!Ended(Now())) return;
    playing_ = false;
    anchorPosition_ = 0;
    startAt_.reset();
    if (AudioBackend* backend = Backend()) backend->OnVoiceEnded(voice_);
}

void AudioSource::Anchor(double position, double now) {
    anchorPosition_ = position;
    anchorRealtime_ = now;
}

AudioVoiceSettings AudioSource::Settings() const { return {EffectiveVolume(), pitch_, loop_}; }

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Comes before the assignment, so playing_ is already false if the new clip is null.
    Stop();
    startAt_.reset();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    Refresh();
    if (!clip_ || clip_->length() <= 0) return;
    if (!isActiveAndEnabled()) {
        if (!warnedInactive_)
            Log::Warning("Audio source on '" + name() + "' is not played: it is disabled or its object is inactive");
        warnedInactive_ = true;
        return;
    }
    const double start = std::clamp(startAt_.value_or(0.0), 0.0, clip_->length());
    startAt_.reset();
    playing_ = true;
    paused_ = false;
    seekedWhilePaused_ = false;
    Anchor(start, Now());
    if (AudioBackend* backend = Backend()) backend->StartVoice(voice_, clip_, start, Settings());
}

void AudioSource::Stop() {
    Refresh();
    startAt_.reset();
    anchorPosition_ = 0;
    if (!playing_) return;
    playing_ = false;
    paused_ = false;
    if (AudioBackend* backend = Backend()) backend->StopVoice(voice_);
}

void AudioSource::Pause() {
    Refresh();
    if (!playing_ || paused_) return;
    // Must precede paused_ = true, after which Position would return the old anchor.
    anchorPosition_ = Position(Now());
    paused_ = true;
    if (AudioBackend* backend = Backend()) backend->PauseVoice(voice_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Counts from now on, so the time spent paused is not taken as played.
    Anchor(anchorPosition_, Now());
    AudioBackend* backend = Backend();
    if (!backend) return;
    // SetTime does not tell the backend of a seek made while paused, so the voice is started at
    // the new place instead of resumed at the old one.
    if (seekedWhilePaused_)
        backend->StartVoice(voice_, clip_, anchorPosition_, Settings());
    else
        backend->ResumeVoice(voice_);
    seekedWhilePaused_ = false;
}

bool AudioSource::isPlaying() const { return playing_ && !paused_ && !Ended(Now()); }

double AudioSource::time() const {
    if (playing_ && !Ended(Now())) return Position(Now());
    return startAt_.value_or(0.0);
}

void AudioSource::SetTime(double seconds) {
    Refresh();
    const double length = clip_ ? clip_->length() : 0;
    // Needed before the clamp, which would let NaN through.
    if (!std::isfinite(seconds)) seconds = 0;
    seconds = std::clamp(seconds, 0.0, length);
    startAt_ = seconds;
    if (!playing_) return;
    Anchor(seconds, Now());
    if (paused_) {
        seekedWhilePaused_ = true;
        return;
    }
    if (AudioBackend* backend = Backend()) backend->StartVoice(voice_, clip_, seconds, Settings());
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (!playing_) return;
    if (AudioBackend* backend = Backend()) backend->SetVoiceVolume(voice_, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (!playing_) return;
    if (AudioBackend* backend = Backend()) backend->SetVoiceVolume(voice_, EffectiveVolume());
}

void AudioSource::SetPitch(float pitch) {
    pitch = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
    if (pitch == pitch_) return;
    Refresh();
    const double now = Now();
    // The part played so far ran at the old speed.
    if (playing_) Anchor(Position(now), now);
    // Assigned after anchoring: a clip 4 s in at pitch 1 and switched to 2 would otherwise jump to
    // 8 s.
    pitch_ = pitch;
    if (!playing_) return;
    if (AudioBackend* backend = Backend()) backend->SetVoicePitch(voice_, pitch_, anchorPosition_);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == loop_) return;
    Refresh();
    const double now = Now();
    // Wrapped laps are behind us: a loop switched off ends at the end of the current lap.
    if (playing_) Anchor(Position(now), now);
    // For a 3 s clip at raw 7 s the anchor is now 1, leaving 2 s to play at pitch 1; an unwrapped
    // 7 would end it at once.
    loop_ = loop;
    if (!playing_) return;
    if (AudioBackend* backend = Backend()) backend->SetVoiceLoop(voice_, loop_, anchorPosition_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

// Stops rather than pauses, so disabling the source loses its position.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() { Refresh(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
