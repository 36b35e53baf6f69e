#pragma once

#include <SDL2/SDL_mixer.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioClipData.h"
#include "platform/sdl/video/SdlMixerChunk.h"

namespace engine {

// A clip decoded by SDL_mixer into the open device's sample format, with the copies resampled
// for the pitches it has been played at.
class SdlMixerClipData final : public AudioClipData {
public:
    struct Format {
        int frequency = 0;
        Uint16 sampleFormat = 0;
        int channels = 0;
    };

    // `generation` names the mixer opening the samples were converted for.
    SdlMixerClipData(SdlMixerChunk::Ptr chunk, Format format, int generation);

    const SdlMixerChunk::Ptr& chunk() const { return chunk_; }
    const Format& format() const { return format_; }
    int generation() const { return generation_; }
    int frameBytes() const { return frameBytes_; }
    double lengthSeconds() const;
    // Only 16-bit samples are resampled (what the mixer is opened with).
    bool canResample() const { return format_.sampleFormat == AUDIO_S16SYS && frameBytes_ > 0; }

    // The clip played at this speed: resampled on first use, by linear interpolation, and kept
    // for the next time (a few speeds per clip; the oldest goes). Pitch is rounded to hundredths.
    // The clip itself at 1; none when the format is not one we resample.
    SdlMixerChunk::Ptr AtPitch(float pitch);
    static constexpr size_t kPitchesKept = 4;

private:
    SdlMixerChunk::Ptr Resample(int hundredths) const;

    SdlMixerChunk::Ptr chunk_;
    Format format_;
    int generation_;
    int frameBytes_;
    std::vector<std::pair<int, SdlMixerChunk::Ptr>> pitched_;  // most recently used last
};

}  // namespace engine
