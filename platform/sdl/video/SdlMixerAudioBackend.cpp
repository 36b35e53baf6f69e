#include "platform/sdl/video/SdlMixerAudioBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioFileProbe.h"
#include "engine/core/Log.h"
#include "platform/sdl/video/SdlMixerClipData.h"

namespace engine {
namespace {

// Each opening of the mixer converts clips to its own format; a clip from an earlier opening
// is not played by a later one.
int g_generation = 0;

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend(const SdlMixerAudioOptions& options) : options_(options) {
    options_.voices = std::clamp(options_.voices, 1, 256);
    // Missing decoders only narrow what loads; each failed load says why.
    mixInit_ = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;

    std::string error;
    if (TryOpen(error)) {
        Log::Info("Audio: mixing on the '" + driver_ + "' driver");
    } else if (options_.dummyFallback) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        const bool opened = TryOpen(dummyError);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (opened)
            Log::Warning("Audio: no sound device (" + error + "); mixing silently on the dummy driver");
        else
            Log::Warning("Audio: no sound device (" + error + "; dummy driver: " + dummyError + "); sound is off");
    } else {
        Log::Warning("Audio: no sound device (" + error + "); sound is off");
    }
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    std::vector<int> ids;
    for (const auto& [id, voice] : voices_) ids.push_back(id);
    for (int id : ids) Release(id);
    if (open_) Mix_CloseAudio();
    if (mixInit_) Mix_Quit();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioBackend::TryOpen(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(options_.frequency, AUDIO_S16SYS, 2, options_.bufferFrames) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) {
        error = Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    subsystem_ = true;
    open_ = true;
    frequency_ = frequency;
    sampleFormat_ = format;
    channels_ = channels;
    generation_ = ++g_generation;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(options_.voices)), 0);
    return true;
}

int SdlMixerAudioBackend::busyChannelCount() const { return open_ ? Mix_Playing(-1) : 0; }

bool SdlMixerAudioBackend::OwnsChannel(const Voice& voice, int id) const {
    return voice.channel >= 0 && voice.channel < static_cast<int>(channelOwner_.size()) &&
           channelOwner_[static_cast<size_t>(voice.channel)] == id;
}

bool SdlMixerAudioBackend::IsVoiceSounding(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && OwnsChannel(it->second, voice) && Mix_Playing(it->second.channel) != 0;
}

const Mix_Chunk* SdlMixerAudioBackend::VoiceChunk(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && OwnsChannel(it->second, voice) ? it->second.chunk.get() : nullptr;
}

void SdlMixerAudioBackend::WarnOnce(bool& flag, const std::string& text) {
    if (!flag) Log::Warning(text);
    flag = true;
}

int SdlMixerAudioBackend::ToMixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// ---------------------------------------------------------------- clips

std::shared_ptr<AudioClip> SdlMixerAudioBackend::Decode(const std::string& name, SDL_RWops* rw) {
    if (!rw) {
        Log::Warning("Audio clip '" + name + "' cannot be read: " + SDL_GetError());
        return nullptr;
    }
    SdlMixerChunk::Ptr chunk = SdlMixerChunk::Own(Mix_LoadWAV_RW(rw, 1));
    if (!chunk) {
        Log::Warning("Audio clip '" + name + "' does not decode: " + Mix_GetError());
        return nullptr;
    }
    auto data = std::make_shared<SdlMixerClipData>(chunk, SdlMixerClipData::Format{frequency_, sampleFormat_, channels_},
                                                   generation_);
    const double length = data->lengthSeconds();
    return std::make_shared<AudioClip>(name, length, std::move(data));
}

std::shared_ptr<AudioClip> SdlMixerAudioBackend::LoadClipFile(const std::string& path) {
    if (!open_) {
        auto length = AudioFileProbe::LengthOfFile(path);
        if (!length) {
            Log::Warning("Audio clip '" + path + "' is missing or not a sound we read");
            return nullptr;
        }
        return AudioClip::Silent(Stem(path), *length);
    }
    return Decode(Stem(path), SDL_RWFromFile(path.c_str(), "rb"));
}

std::shared_ptr<AudioClip> SdlMixerAudioBackend::LoadClipBytes(std::string name, std::span<const std::uint8_t> bytes) {
    if (!open_) {
        auto length = AudioFileProbe::LengthSeconds(bytes);
        if (!length) {
            Log::Warning("Audio clip '" + name + "' is not a sound we read");
            return nullptr;
        }
        return AudioClip::Silent(std::move(name), *length);
    }
    if (bytes.empty() || bytes.size() > INT32_MAX) {
        Log::Warning("Audio clip '" + name + "' is empty or too large");
        return nullptr;
    }
    return Decode(name, SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

// ---------------------------------------------------------------- voices

int SdlMixerAudioBackend::AcquireChannel() {
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
        if (channelOwner_[ch] == 0) return static_cast<int>(ch);
    // A channel whose voice ran out by itself.
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch) {
        if (Mix_Playing(static_cast<int>(ch)) != 0) continue;
        Release(channelOwner_[ch]);
        return static_cast<int>(ch);
    }
    const Voice* oldest = nullptr;
    int oldestId = 0;
    for (const auto& [id, voice] : voices_) {
        if (voice.settings.loop || !OwnsChannel(voice, id)) continue;
        if (!oldest || voice.serial < oldest->serial) {
            oldest = &voice;
            oldestId = id;
        }
    }
    if (!oldest) {
        WarnOnce(warnedAllLooping_, "Audio: all " + std::to_string(channelOwner_.size()) +
                                        " voices hold looping sounds; a new sound stays silent");
        return -1;
    }
    WarnOnce(warnedBusy_, "Audio: all " + std::to_string(channelOwner_.size()) +
                              " voices are busy; the oldest sound is cut for a new one");
    const int channel = oldest->channel;
    Release(oldestId);
    return channel;
}

void SdlMixerAudioBackend::Release(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (OwnsChannel(it->second, id)) {
        Mix_HaltChannel(it->second.channel);
        channelOwner_[static_cast<size_t>(it->second.channel)] = 0;
    }
    // Halted first: the chunk may be a view into another that goes with the clip.
    voices_.erase(it);
}

void SdlMixerAudioBackend::StartVoice(int id, const std::shared_ptr<AudioClip>& clip, double positionSeconds,
                                      const AudioVoiceSettings& settings) {
    Release(id);
    if (!open_ || !clip) return;
    auto* data = dynamic_cast<SdlMixerClipData*>(clip->data());
    if (!data) return;  // a silent clip
    if (data->generation() != generation_) {
        WarnOnce(warnedStale_, "Audio: clip '" + clip->name() + "' was decoded for an earlier opening of the mixer; not played");
        return;
    }
    SdlMixerChunk::Ptr source = data->chunk();
    double speed = 1;
    if (std::lround(settings.pitch * 100) != 100) {
        if (SdlMixerChunk::Ptr pitched = data->AtPitch(settings.pitch)) {
            source = pitched;
            speed = std::lround(settings.pitch * 100) / 100.0;
        } else {
            WarnOnce(warnedPitch_, "Audio: the mixer's sample format cannot be resampled; pitch is ignored");
        }
    }
    const size_t frameBytes = static_cast<size_t>(data->frameBytes());
    const size_t frames = source->alen / frameBytes;
    const double at = std::isfinite(positionSeconds) && positionSeconds > 0 ? positionSeconds : 0;
    const size_t startFrame = std::min(frames, static_cast<size_t>(std::llround(at * frequency_ / speed)));
    auto offset = static_cast<Uint32>(startFrame * frameBytes);
    if (settings.loop && offset >= source->alen) offset = 0;  // a full lap: the same as the start

    SdlMixerChunk::Ptr chunk;
    if (offset == 0) {
        chunk = source;
    } else if (settings.loop) {
        chunk = SdlMixerChunk::Rotated(*source, offset);
    } else {
        if (startFrame >= frames) return;  // started at the end: nothing left to hear
        chunk = SdlMixerChunk::View(source, offset);
    }
    if (!chunk || chunk->alen == 0) return;

    const int channel = AcquireChannel();
    if (channel < 0) return;
    Mix_Volume(channel, ToMixerVolume(settings.volume));
    if (Mix_PlayChannel(channel, chunk.get(), settings.loop ? -1 : 0) < 0) {
        WarnOnce(warnedPlay_, std::string("Audio: the mixer refused a sound: ") + Mix_GetError());
        return;
    }
    channelOwner_[static_cast<size_t>(channel)] = id;
    Voice& voice = voices_[id];
    voice.channel = channel;
    voice.clip = clip;
    voice.chunk = std::move(chunk);
    voice.settings = settings;
    voice.paused = false;
    voice.serial = nextSerial_++;
}

void SdlMixerAudioBackend::StopVoice(int id) { Release(id); }

void SdlMixerAudioBackend::PauseVoice(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.paused = true;
    if (OwnsChannel(it->second, id)) Mix_Pause(it->second.channel);
}

void SdlMixerAudioBackend::ResumeVoice(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.paused = false;
    if (OwnsChannel(it->second, id)) Mix_Resume(it->second.channel);
}

void SdlMixerAudioBackend::SetVoiceVolume(int id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    it->second.settings.volume = volume;
    if (OwnsChannel(it->second, id)) Mix_Volume(it->second.channel, ToMixerVolume(volume));
}

void SdlMixerAudioBackend::Restart(int id, double positionSeconds, const AudioVoiceSettings& settings) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    const std::shared_ptr<AudioClip> clip = it->second.clip;
    const bool paused = it->second.paused;
    StartVoice(id, clip, positionSeconds, settings);
    if (paused) PauseVoice(id);
}

void SdlMixerAudioBackend::SetVoicePitch(int id, float pitch, double positionSeconds) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    AudioVoiceSettings settings = it->second.settings;
    settings.pitch = pitch;
    Restart(id, positionSeconds, settings);
}

void SdlMixerAudioBackend::SetVoiceLoop(int id, bool loop, double positionSeconds) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    AudioVoiceSettings settings = it->second.settings;
    settings.loop = loop;
    Restart(id, positionSeconds, settings);
}

void SdlMixerAudioBackend::OnVoiceEnded(int id) {
    // The mixer runs a buffer behind the engine's clock: let a tail still playing finish, and
    // let the channel go when it is reused.
    if (!IsVoiceSounding(id)) Release(id);
}

}  // namespace engine
