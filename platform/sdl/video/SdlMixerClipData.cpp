/*
 * Measures a decoded clip and makes copies of it at other speeds. AtPitch is the way in: it
 * answers with the original chunk, a cached copy or a new one from Resample, which interpolates
 * between neighbouring 16-bit frames. Neither writes to the original.
 */
#include "platform/sdl/video/SdlMixerClipData.h"

#include <cmath>
#include <cstring>

namespace engine {

SdlMixerClipData::SdlMixerClipData(SdlMixerChunk::Ptr chunk, Format format, int generation)
    : chunk_(std::move(chunk)),
      format_(format),
      generation_(generation),
      frameBytes_(static_cast<int>(SDL_AUDIO_BITSIZE(format.sampleFormat) / 8) * format.channels) {}

double SdlMixerClipData::lengthSeconds() const {
    if (!chunk_ || frameBytes_ <= 0 || format_.frequency <= 0) return 0;
    // The integer division counts whole frames: 176400 bytes at 4 bytes a frame are 44100 frames,
    // 1 second at 44100 Hz.
    return double(chunk_->alen / frameBytes_) / format_.frequency;
}

SdlMixerChunk::Ptr SdlMixerClipData::AtPitch(float pitch) {
    const int hundredths = static_cast<int>(std::lround(pitch * 100));
    // A pitch that rounds to zero or below gets the original, which keeps the step in Resample
    // positive.
    if (hundredths == 100 || hundredths <= 0) return chunk_;
    if (!canResample()) return nullptr;
    for (size_t i = 0; i < pitched_.size(); ++i) {
        if (pitched_[i].first != hundredths) continue;
        // A hit moves to the back, so the front entry is the one unused for longest and the next
        // to go.
        auto entry = pitched_[i];
        pitched_.erase(pitched_.begin() + static_cast<std::ptrdiff_t>(i));
        pitched_.push_back(entry);
        return entry.second;
    }
    SdlMixerChunk::Ptr made = Resample(hundredths);
    if (!made) return nullptr;
    // A voice still playing an evicted copy holds it.
    if (pitched_.size() >= kPitchesKept) pitched_.erase(pitched_.begin());
    pitched_.emplace_back(hundredths, made);
    return made;
}

SdlMixerChunk::Ptr SdlMixerClipData::Resample(int hundredths) const {
    const double step = hundredths / 100.0;
    const int channels = format_.channels;
    const size_t inFrames = chunk_->alen / static_cast<size_t>(frameBytes_);
    if (inFrames == 0) return SdlMixerChunk::Allocate(0);
    // At pitch 1.5, 300 frames become 200, and output frame i reads the source at i * 1.5.
    const size_t outFrames = static_cast<size_t>(std::ceil(double(inFrames) / step));
    const uint64_t outBytes = uint64_t(outFrames) * static_cast<uint64_t>(frameBytes_);
    // A chunk's length is 32 bits, and a slow pitch can outgrow it.
    if (outBytes > UINT32_MAX) return nullptr;
    SdlMixerChunk::Ptr out = SdlMixerChunk::Allocate(static_cast<Uint32>(outBytes));
    if (!out) return nullptr;
    // Samples are copied through memcpy: the buffers have no alignment promise.
    auto sampleAt = [&](size_t frame, int channel) {
        Sint16 s;
        std::memcpy(&s, chunk_->abuf + (frame * channels + channel) * sizeof(Sint16), sizeof s);
        return s;
    };
    for (size_t i = 0; i < outFrames; ++i) {
        const double at = i * step;
        size_t f0 = static_cast<size_t>(at);
        if (f0 >= inFrames) f0 = inFrames - 1;
        const size_t f1 = f0 + 1 < inFrames ? f0 + 1 : f0;
        // At pitch 0.5, output frame 3 sits at 1.5, halfway between source frames 1 and 2.
        const double t = at - double(f0) < 1 ? at - double(f0) : 1;
        for (int c = 0; c < channels; ++c) {
            const double v = sampleAt(f0, c) * (1 - t) + sampleAt(f1, c) * t;
            const auto s = static_cast<Sint16>(std::lround(v));
            std::memcpy(out->abuf + (i * channels + c) * sizeof(Sint16), &s, sizeof s);
        }
    }
    return out;
}

}  // namespace engine
