#pragma once

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "platform/sdl/video/SdlMixerAudioOptions.h"
#include "platform/sdl/video/SdlMixerChunk.h"
#include "platform/sdl/video/SdlMixerStream.h"

namespace engine {

// Sound through SDL_mixer. Clips decode whole into chunks (WAV, and OGG through SDL_mixer's
// decoders), each source's voice takes one of a fixed set of mixer channels. Long Ogg Vorbis
// clips (music) and long WAVs (a place's ambience) are streamed instead: kept as their file's
// bytes and decoded into their channel while they play (SdlMixerStream); they start, seek, loop,
// pause and change pitch as the others do.
//
// - A start at a position plays a view into the chunk from that byte (no copy); a looping start
//   away from 0 plays a rotated copy, looped, which gives the same laps.
// - Pitch resamples the chunk (cached per clip and pitch, see SdlMixerClipData) and restarts the
//   voice at its position; for our short effects this costs little, and music keeps pitch 1.
// - When every channel is busy, the oldest non-looping voice is cut (music loops are kept); if
//   all loop, the new one stays silent. Either says so once in the log.
// - No device: the dummy driver if allowed, else silence; one log line, no crash. Silent clips
//   still get their length from the file's header.
// SDL_mixer is process-wide: one backend at a time.
class SdlMixerAudioBackend final : public AudioBackend {
public:
    explicit SdlMixerAudioBackend(const SdlMixerAudioOptions& options = SdlMixerAudioOptions());
    ~SdlMixerAudioBackend() override;

    // The mixer is open (perhaps on the dummy driver).
    bool audible() const { return open_; }
    // The SDL audio driver in use; empty when silent.
    const std::string& driver() const { return driver_; }
    int voiceCount() const { return static_cast<int>(channelOwner_.size()); }
    // Channels the mixer is playing now, paused ones too.
    int busyChannelCount() const;
    // The voice holds a channel that is still playing.
    bool IsVoiceSounding(int voice) const;
    // What the voice's channel was given to play; none when it holds no channel.
    const Mix_Chunk* VoiceChunk(int voice) const;

    std::shared_ptr<AudioClip> LoadClipFile(const std::string& path) override;
    std::shared_ptr<AudioClip> LoadClipBytes(std::string name, std::span<const std::uint8_t> bytes) override;
    // Decoded on first play: a run plays few of the game's effects, and each whole one takes
    // far more memory than its file.
    std::shared_ptr<AudioClip> LoadClipFileWhenPlayed(const std::string& path) override;

    void StartVoice(int voice, const std::shared_ptr<AudioClip>& clip, double positionSeconds,
                    const AudioVoiceSettings& settings) override;
    void StopVoice(int voice) override;
    void OnVoiceOwnerGone(int voice) override;
    void PauseVoice(int voice) override;
    void ResumeVoice(int voice) override;
    void SetVoiceVolume(int voice, float volume) override;
    void SetVoicePitch(int voice, float pitch, double positionSeconds) override;
    void SetVoiceLoop(int voice, bool loop, double positionSeconds) override;
    void OnVoiceEnded(int voice) override;

private:
    struct Voice {
        int channel = -1;
        std::shared_ptr<AudioClip> clip;
        SdlMixerChunk::Ptr chunk;  // what the channel plays: the clip's chunk, a view or a copy
        std::unique_ptr<SdlMixerStream> stream;  // a streamed clip's decoder, the channel's effect
        AudioVoiceSettings settings;
        bool paused = false;
        uint64_t serial = 0;       // start order, for choosing whom to cut
    };

    bool TryOpen(std::string& error);
    std::shared_ptr<AudioClip> Decode(const std::string& name, SDL_RWops* rw);
    std::shared_ptr<AudioClip> LoadOpen(std::string name, std::span<const std::uint8_t> bytes);
    void StartStreamed(int voice, const std::shared_ptr<AudioClip>& clip, const SdlMixerStreamedClipData& data,
                       double positionSeconds, const AudioVoiceSettings& settings);
    // The voice on this channel has nothing more to play (a streamed one plays silence after
    // its end until it is let go).
    bool ChannelRanOut(int channel) const;
    // The voice now plays on the channel.
    void Hold(int voice, int channel, const std::shared_ptr<AudioClip>& clip, SdlMixerChunk::Ptr chunk,
              std::unique_ptr<SdlMixerStream> stream, const AudioVoiceSettings& settings);
    int AcquireChannel();
    bool OwnsChannel(const Voice& voice, int id) const;
    void Release(int voice);
    // Starts again at a position with changed settings, keeping a pause.
    void Restart(int voice, double positionSeconds, const AudioVoiceSettings& settings);
    void WarnOnce(bool& flag, const std::string& text);
    static int ToMixerVolume(float volume);

    SdlMixerAudioOptions options_;
    bool subsystem_ = false;
    bool mixInit_ = false;
    bool open_ = false;
    std::string driver_;
    int frequency_ = 0;
    Uint16 sampleFormat_ = 0;
    int channels_ = 0;
    int generation_ = 0;
    SdlMixerChunk::Ptr silence_;     // what a streamed voice's channel loops under its effect
    std::vector<int> channelOwner_;  // voice id per mixer channel, 0 for none
    std::unordered_map<int, Voice> voices_;
    uint64_t nextSerial_ = 1;
    bool warnedBusy_ = false;
    bool warnedAllLooping_ = false;
    bool warnedPitch_ = false;
    bool warnedStale_ = false;
    bool warnedPlay_ = false;
    bool warnedStream_ = false;
};

}  // namespace engine
