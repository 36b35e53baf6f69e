#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// Reads a sound's length from its container without decoding it: PCM WAV from its format and
// data chunks, Ogg Vorbis from the sample rate of its first page and the sample count of its
// last. For the silent paths (no backend, no audio device, headless runs), where a clip still
// needs its length. Untrusted input: anything malformed gives none.
class AudioFileProbe {
public:
    static std::optional<double> LengthSeconds(std::span<const std::uint8_t> bytes);
    static std::optional<double> LengthOfFile(const std::string& path);

    static std::optional<double> WavLengthSeconds(std::span<const std::uint8_t> bytes);
    static std::optional<double> OggVorbisLengthSeconds(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
