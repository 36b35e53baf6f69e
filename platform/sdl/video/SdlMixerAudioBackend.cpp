/*
 * Plays the engine's voices on SDL_mixer channels, from clips decoded whole or streamed. Loading
 * chooses the form of a clip; starting a voice prepares a chunk or a stream, acquires a channel,
 * plays, and records the voice with Hold. voices_ names the channel of each voice and
 * channelOwner_ the voice of each channel, and Hold and Release keep the two in step. Without an
 * open device clips carry only their length and voices make no sound.
 */
#include "platform/sdl/video/SdlMixerAudioBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioFileProbe.h"
#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"
#include "platform/sdl/video/SdlMixerClipData.h"

namespace engine {
namespace {

// Each opening of the mixer converts clips to its own format; a clip from an earlier opening
// is not played by a later one.
int g_generation = 0;

// The clip's name without folder or extension: "a/hit.ogg" gives "hit".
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
        // SDL reads this hint when the audio subsystem starts, so it is set only around the second
        // attempt. Override priority lets it win over the environment variable, and the reset
        // keeps it from affecting a later start.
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
    // Release erases from voices_, so the ids are copied out before any is released.
    for (const auto& [id, voice] : voices_) ids.push_back(id);
    for (int id : ids) Release(id);
    // The device closes only after the voices are gone, since the mixer reads their chunks and
    // streams through raw pointers. The decoders and the audio subsystem follow, against the order
    // of setup.
    if (open_) Mix_CloseAudio();
    if (mixInit_) Mix_Quit();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each failure undoes what was opened before it, so the fallback attempt starts from nothing. The
// members are set only once the device is open and its format known.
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
    // The device may run at another rate or channel count than was asked for. Clips are converted
    // to what it reports, so frame sizes and positions are worked out from these values and not
    // from the options.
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
    // The table has as many entries as the mixer really allocated. A 0 marks a free channel, so no
    // voice may have the id 0.
    channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(options_.voices)), 0);
    // The effect overwrites it; its length only sets how often the mixer laps it.
    const Uint32 silenceBytes = static_cast<Uint32>(options_.bufferFrames > 0 ? options_.bufferFrames : 1024) *
                                static_cast<Uint32>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    // With 1024 frames of 16-bit stereo this is 1024 * 4 = 4096 bytes. If the allocation fails,
    // decoded clips still play but streamed ones do not start.
    silence_ = SdlMixerChunk::Allocate(silenceBytes);
    if (silence_) std::memset(silence_->abuf, 0, silence_->alen);
    return true;
}

int SdlMixerAudioBackend::busyChannelCount() const { return open_ ? Mix_Playing(-1) : 0; }

bool SdlMixerAudioBackend::OwnsChannel(const Voice& voice, int id) const {
    // The range test comes first, so a voice with a negative channel never indexes the table.
    return voice.channel >= 0 && voice.channel < static_cast<int>(channelOwner_.size()) &&
           channelOwner_[static_cast<size_t>(voice.channel)] == id;
}

bool SdlMixerAudioBackend::IsVoiceSounding(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && OwnsChannel(it->second, voice) && !ChannelRanOut(it->second.channel);
}

bool SdlMixerAudioBackend::ChannelRanOut(int channel) const {
    // A paused channel still counts as playing, so a paused voice is not taken for one that ran
    // out. A streamed voice loops silence and keeps its channel playing for good; only its stream
    // can tell that the sound is over.
    if (Mix_Playing(channel) == 0) return true;
    auto it = voices_.find(channelOwner_[static_cast<size_t>(channel)]);
    return it != voices_.end() && it->second.stream && it->second.stream->finished();
}

const Mix_Chunk* SdlMixerAudioBackend::VoiceChunk(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && OwnsChannel(it->second, voice) ? it->second.chunk.get() : nullptr;
}

// Each reason has its own flag, so a sound that fails again and again logs one line and does not
// hide other reasons.
void SdlMixerAudioBackend::WarnOnce(bool& flag, const std::string& text) {
    if (!flag) Log::Warning(text);
    flag = true;
}

int SdlMixerAudioBackend::ToMixerVolume(float volume) {
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64, and anything above 1 gives 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// ---------------------------------------------------------------- clips

std::shared_ptr<AudioClip> SdlMixerAudioBackend::Decode(const std::string& name, SDL_RWops* rw) {
    if (!rw) {
        Log::Warning("Audio clip '" + name + "' cannot be read: " + SDL_GetError());
        return nullptr;
    }
    // The 1 hands rw over to the mixer, which closes it whether or not the sound decodes.
    SdlMixerChunk::Ptr chunk = SdlMixerChunk::Own(Mix_LoadWAV_RW(rw, 1));
    if (!chunk) {
        Log::Warning("Audio clip '" + name + "' does not decode: " + Mix_GetError());
        return nullptr;
    }
    // The samples are now in the mixer's current format. The format and the generation go with
    // them, so that StartVoice can compute offsets and refuse them after another opening.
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
    // Read whole: a streamed clip keeps its compressed bytes, a decoded one is read from them.
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        Log::Warning("Audio clip '" + Stem(path) + "' cannot be read: " + path);
        return nullptr;
    }
    if (bytes->empty()) {
        Log::Warning("Audio clip '" + Stem(path) + "' is empty: " + path);
        return nullptr;
    }
    // The file's bytes may go after this call: a streamed clip takes its own copy, and a decoded
    // one has been converted by then.
    return LoadOpen(Stem(path), *bytes);
}

std::shared_ptr<AudioClip> SdlMixerAudioBackend::LoadClipFileWhenPlayed(const std::string& path) {
    if (!open_) return LoadClipFile(path);
    // Without a length from its header the clip is decoded now, and refused now if it does not.
    auto length = AudioFileProbe::LengthOfFile(path);
    if (!length) return LoadClipFile(path);
    // Nothing has been decoded at this point, so a file with a good header and damaged sound is
    // not noticed here.
    return AudioClip::Deferred(Stem(path), *length, path);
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
    return LoadOpen(std::move(name), bytes);
}

std::shared_ptr<AudioClip> SdlMixerAudioBackend::LoadOpen(std::string name, std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > INT32_MAX) {
        Log::Warning("Audio clip '" + name + "' is empty or too large");
        return nullptr;
    }
    // Long Ogg Vorbis clips and long WAVs whose samples SDL converts as they are play streamed.
    auto streamedLength = AudioFileProbe::OggVorbisLengthSeconds(bytes);
    // A sample format of 0 leaves the length unset, and the WAV is then decoded whole, however
    // long it is.
    if (!streamedLength && SdlMixerStream::WavSampleFormat(bytes) != 0)
        streamedLength = AudioFileProbe::WavLengthSeconds(bytes);
    // With a threshold of 10 seconds, a 12-second Ogg Vorbis clip is streamed and a 9-second one
    // is decoded whole.
    if (streamedLength && *streamedLength >= options_.streamFromSeconds) {
        // The caller's span may end with this call, so the compressed bytes are copied into shared
        // ownership for the streams opened later.
        auto kept = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
        // Opened once here, so that a clip that will not decode is refused at load as a whole
        // one would be, not silent later.
        std::string error;
        if (!SdlMixerStream::Open(kept, {frequency_, sampleFormat_, channels_}, 0, 1, false, error)) {
            Log::Warning("Audio clip '" + name + "' does not decode: " + error);
            return nullptr;
        }
        auto data = std::make_shared<SdlMixerStreamedClipData>(std::move(kept), *streamedLength, generation_);
        return std::make_shared<AudioClip>(std::move(name), *streamedLength, std::move(data));
    }
    return Decode(name, SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

// ---------------------------------------------------------------- voices

int SdlMixerAudioBackend::AcquireChannel() {
    // Voices that ran out by themselves (their tails outlived the engine's end of them) hold their
    // clips, decoded sound and all, until released: they all go now, not one at a time as the
    // channels fill, or a level's sounds would stay in memory through the next ones.
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
        if (channelOwner_[ch] != 0 && ChannelRanOut(static_cast<int>(ch))) Release(channelOwner_[ch]);
    // Channels that ran out were freed just above, so a sounding voice is cut only when every
    // channel is really in use.
    for (size_t ch = 0; ch < channelOwner_.size(); ++ch)
        if (channelOwner_[ch] == 0) return static_cast<int>(ch);
    const Voice* oldest = nullptr;
    int oldestId = 0;
    // Looping voices are spared. Serials grow with each Hold, so the lowest is the earliest start:
    // among 4 (looping), 7 and 9, voice 7 is cut. A restart for pitch or loop takes a new serial
    // and makes the voice young again.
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
    // Read before Release, which erases the voice that oldest points to.
    const int channel = oldest->channel;
    Release(oldestId);
    return channel;
}

// The single way a voice leaves voices_. An unknown id does nothing, so callers need not check.
// The channel is silenced and marked free before the erase, which drops the chunk, the stream and
// the clip the mixer was reading.
void SdlMixerAudioBackend::Release(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    if (OwnsChannel(it->second, id)) {
        // Under the mixer's lock: once these return, the audio thread no longer reads the stream.
        if (it->second.stream) Mix_UnregisterAllEffects(it->second.channel);
        Mix_HaltChannel(it->second.channel);
        channelOwner_[static_cast<size_t>(it->second.channel)] = 0;
    }
    // Halted first: the chunk may be a view into another that goes with the clip.
    voices_.erase(it);
}

void SdlMixerAudioBackend::StartVoice(int id, const std::shared_ptr<AudioClip>& clip, double positionSeconds,
                                      const AudioVoiceSettings& settings) {
    // Starting an id that is already in use replaces its voice. The old one is gone even when the
    // new one cannot start.
    Release(id);
    if (!open_ || !clip) return;
    if (const auto* streamed = dynamic_cast<const SdlMixerStreamedClipData*>(clip->data())) {
        StartStreamed(id, clip, *streamed, positionSeconds, settings);
        return;
    }
    auto* data = dynamic_cast<SdlMixerClipData*>(clip->data());
    if (!data) return;  // a silent clip
    // The samples are raw data in the format of the opening that decoded them; at another rate or
    // layout they would play at the wrong speed or as noise.
    if (data->generation() != generation_) {
        WarnOnce(warnedStale_, "Audio: clip '" + clip->name() + "' was decoded for an earlier opening of the mixer; not played");
        return;
    }
    SdlMixerChunk::Ptr source = data->chunk();
    double speed = 1;
    // Pitch counts in hundredths: 1.004 rounds to 100 and plays the source unchanged, while 1.5
    // takes a resampled chunk and sets speed to 1.5.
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
    // A negative, infinite or NaN position starts from the beginning, which also keeps such values
    // out of llround below.
    const double at = std::isfinite(positionSeconds) && positionSeconds > 0 ? positionSeconds : 0;
    // The position is in seconds of the unpitched clip, and a pitched chunk is shorter by speed:
    // at 48000 Hz, 3 seconds at speed 1.5 is frame 96000. Counting in whole frames keeps the
    // offset from splitting a sample or swapping the channels.
    const size_t startFrame = std::min(frames, static_cast<size_t>(std::llround(at * frequency_ / speed)));
    auto offset = static_cast<Uint32>(startFrame * frameBytes);
    if (settings.loop && offset >= source->alen) offset = 0;  // a full lap: the same as the start

    SdlMixerChunk::Ptr chunk;
    if (offset == 0) {
        chunk = source;
    } else if (settings.loop) {
        // The mixer repeats the whole chunk it is given, so looping a view from the offset would
        // repeat only the tail.
        chunk = SdlMixerChunk::Rotated(*source, offset);
    } else {
        if (startFrame >= frames) return;  // started at the end: nothing left to hear
        chunk = SdlMixerChunk::View(source, offset);
    }
    if (!chunk || chunk->alen == 0) return;

    // Acquired only once there is something to play, because this may cut another voice.
    const int channel = AcquireChannel();
    if (channel < 0) return;
    // Set before playing, or the first buffer could sound at the volume the channel's last voice
    // left behind.
    Mix_Volume(channel, ToMixerVolume(settings.volume));
    if (Mix_PlayChannel(channel, chunk.get(), settings.loop ? -1 : 0) < 0) {
        WarnOnce(warnedPlay_, std::string("Audio: the mixer refused a sound: ") + Mix_GetError());
        // Hold has not run yet, so the channel still has no owner and stays free for the next
        // sound.
        return;
    }
    Hold(id, channel, clip, std::move(chunk), nullptr, settings);
}

// Records a voice that is already playing, and from here on Release has to undo it. The mixer
// keeps only raw pointers to the chunk and the stream, so the voice owns or shares them for as
// long as the channel may read them.
void SdlMixerAudioBackend::Hold(int id, int channel, const std::shared_ptr<AudioClip>& clip, SdlMixerChunk::Ptr chunk,
                                std::unique_ptr<SdlMixerStream> stream, const AudioVoiceSettings& settings) {
    channelOwner_[static_cast<size_t>(channel)] = id;
    Voice& voice = voices_[id];
    voice.channel = channel;
    voice.clip = clip;
    voice.chunk = std::move(chunk);
    voice.stream = std::move(stream);
    voice.settings = settings;
    voice.paused = false;
    voice.serial = nextSerial_++;
}

void SdlMixerAudioBackend::StartStreamed(int id, const std::shared_ptr<AudioClip>& clip,
                                         const SdlMixerStreamedClipData& data, double positionSeconds,
                                         const AudioVoiceSettings& settings) {
    if (data.generation() != generation_) {
        WarnOnce(warnedStale_, "Audio: clip '" + clip->name() + "' was decoded for an earlier opening of the mixer; not played");
        return;
    }
    // An effect runs only while its channel plays something, so without the silent chunk a stream
    // could not be heard.
    if (!silence_) return;
    std::string error;
    // Position, pitch and loop are handled inside the stream. The channel below loops its silence
    // with -1 even for a sound that plays once.
    std::unique_ptr<SdlMixerStream> stream = SdlMixerStream::Open(
        data.bytes(), {frequency_, sampleFormat_, channels_}, positionSeconds, settings.pitch, settings.loop, error);
    if (!stream) {
        WarnOnce(warnedStream_, "Audio: clip '" + clip->name() + "' cannot be streamed: " + error);
        return;
    }
    if (stream->finished()) return;  // started at the end: nothing left to hear

    const int channel = AcquireChannel();
    if (channel < 0) return;
    Mix_Volume(channel, ToMixerVolume(settings.volume));
    // The effect goes on first, so that the channel's first buffer is already the music.
    if (Mix_RegisterEffect(channel, SdlMixerStream::MixEffect, nullptr, stream.get()) == 0 ||
        Mix_PlayChannel(channel, silence_.get(), -1) < 0) {
        // Registration may have worked and only the playing failed. The effect must come off then,
        // because it points at the stream, which is destroyed on return.
        Mix_UnregisterAllEffects(channel);
        WarnOnce(warnedPlay_, std::string("Audio: the mixer refused a sound: ") + Mix_GetError());
        return;
    }
    Hold(id, channel, clip, silence_, std::move(stream), settings);
}

void SdlMixerAudioBackend::StopVoice(int id) { Release(id); }

void SdlMixerAudioBackend::OnVoiceOwnerGone(int id) { Release(id); }

void SdlMixerAudioBackend::PauseVoice(int id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Kept in the voice as well as in the mixer, so that Restart can carry the pause over to the
    // new start.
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
    // Stored unclamped in the settings too, so a later change of pitch or loop restarts at this
    // volume.
    it->second.settings.volume = volume;
    if (OwnsChannel(it->second, id)) Mix_Volume(it->second.channel, ToMixerVolume(volume));
}

// Pitch and loop are built into the chunk or stream when a voice starts, so changing either means
// starting it again from the position the caller gives.
void SdlMixerAudioBackend::Restart(int id, double positionSeconds, const AudioVoiceSettings& settings) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // Both are copied out because StartVoice first releases the voice they live in; the copied
    // pointer also keeps the clip alive meanwhile.
    const std::shared_ptr<AudioClip> clip = it->second.clip;
    const bool paused = it->second.paused;
    StartVoice(id, clip, positionSeconds, settings);
    // If the new start failed there is no such voice any more, and this does nothing.
    if (paused) PauseVoice(id);
}

void SdlMixerAudioBackend::SetVoicePitch(int id, float pitch, double positionSeconds) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    // A copy, not a reference: Restart still reads the settings after the voice that stored them
    // has been erased.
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

// A voice left here with its tail still sounding stays in voices_ until AcquireChannel finds that
// it ran out or cuts it, or until its id is released.
void SdlMixerAudioBackend::OnVoiceEnded(int id) {
    // The mixer runs a buffer behind the engine's clock: let a tail still playing finish, and
    // let the channel go when it is reused.
    if (!IsVoiceSounding(id)) Release(id);
}

}  // namespace engine
