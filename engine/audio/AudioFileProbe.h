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

    // Where a WAV's samples are and how they are laid out. `format` is the format chunk's tag
    // (1 integer PCM, 3 float; an extensible header's sub-format), `dataBytes` what the file
    // holds of its data chunk.
    struct WavLayout {
        int format = 0;
        int channels = 0;
        std::uint32_t rate = 0;
        std::uint32_t byteRate = 0;
        int bitsPerSample = 0;
        int blockAlign = 0;
        size_t dataOffset = 0;
        size_t dataBytes = 0;
    };
    static std::optional<WavLayout> Wav(std::span<const std::uint8_t> bytes);
    static std::optional<double> OggVorbisLengthSeconds(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
