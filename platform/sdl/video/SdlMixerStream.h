#pragma once

#include <SDL2/SDL.h>

// Only our own reader over memory; the header's stdio ones would go unused.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClipData.h"

namespace engine {

// A long clip (music, a place's ambience) kept as its file's bytes (Ogg Vorbis, or a WAV's
// samples) and decoded or converted while it plays, a buffer at a time, instead of whole at load:
// a few minutes of sound decoded whole to the mixer's format take tens of megabytes and, for
// Vorbis, most of a second, and only one or two long clips sound at a time.
class SdlMixerStreamedClipData final : public AudioClipData {
public:
    SdlMixerStreamedClipData(std::shared_ptr<const std::vector<std::uint8_t>> bytes, double lengthSeconds, int generation)
        : bytes_(std::move(bytes)), length_(lengthSeconds), generation_(generation) {}

    const std::shared_ptr<const std::vector<std::uint8_t>>& bytes() const { return bytes_; }
    double lengthSeconds() const { return length_; }
    int generation() const { return generation_; }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    double length_;
    int generation_;
};

// One voice's decoder over a streamed clip, converting to the mixer's format. It fills a mixer
// channel from SDL_mixer's audio thread (as the channel's effect, over a looping silent chunk),
// so after Open only Fill runs on that thread; the owner unregisters the effect before it lets
// the stream go.
class SdlMixerStream {
public:
    struct Target {
        int frequency = 0;
        Uint16 sampleFormat = 0;
        int channels = 0;
    };

    // None, with the reason, for bytes that are not Ogg Vorbis or a WAV of samples SDL converts
    // (8, 16 or 32-bit integers, 32-bit floats), or cannot be converted.
    static std::unique_ptr<SdlMixerStream> Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                const Target& target, double positionSeconds, float pitch,
                                                bool loop, std::string& error);
    ~SdlMixerStream();
    SdlMixerStream(const SdlMixerStream&) = delete;
    SdlMixerStream& operator=(const SdlMixerStream&) = delete;

    // Writes `length` bytes of the mixer's format: the clip from where it is, laps when it loops,
    // silence after the end when it does not.
    void Fill(std::uint8_t* out, int length);
    // A non-looping stream has handed out its last sample.
    bool finished() const { return finished_.load(std::memory_order_acquire); }

    // SDL_mixer's effect callback: `udata` is the stream.
    static void MixEffect(int channel, void* stream, int length, void* udata);

    // The SDL sample format a WAV's samples are streamed as; 0 when they are not streamed.
    static SDL_AudioFormat WavSampleFormat(std::span<const std::uint8_t> bytes);

private:
    SdlMixerStream() = default;
    bool OpenVorbis(std::string& error);
    bool OpenWav(std::string& error);
    // Decodes one more piece into the converter; false at the end of the data.
    bool Decode();
    // To a frame of the clip; false when it cannot go there.
    bool Seek(std::int64_t frame);

    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    size_t readAt_ = 0;
    std::pair<const std::vector<std::uint8_t>*, size_t*> handle_{nullptr, nullptr};  // what the reader sees
    long rate_ = 0;
    int channels_ = 0;
    OggVorbis_File file_{};
    bool fileOpen_ = false;
    // A WAV's samples, read as they are: where they start, how many bytes, bytes a frame.
    bool wav_ = false;
    size_t wavData_ = 0, wavBytes_ = 0, wavAt_ = 0;
    int wavFrameBytes_ = 0;
    SDL_AudioFormat sourceFormat_ = AUDIO_S16SYS;
    std::int64_t totalFrames_ = 0;
    SDL_AudioStream* convert_ = nullptr;
    Uint8 silence_ = 0;
    bool loop_ = false;
    bool flushed_ = false;
    std::atomic<bool> finished_{false};
};

}  // namespace engine
