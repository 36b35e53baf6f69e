/*
 * Makes sound input for audio tests without stored sample files. MakeWav builds a complete WAV in
 * memory from the small append helpers, filling in the total size once the rest is written. The
 * bytes can go straight to a loader or into a TempFile, whose path is good for as long as the
 * object lives.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace audio_tests {

// Low byte first, as RIFF requires, whatever the host's byte order.
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies exactly four characters, hence the trailing space in "fmt ".
inline void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A 16-bit PCM WAV of a quiet 440 Hz tone. `extraChunk` puts an odd-sized chunk before the data,
// which a reader has to skip with its padding byte.
inline std::vector<uint8_t> MakeWav(double seconds, int rate = 22050, int channels = 1, bool extraChunk = false) {
    // Rounded to whole frames: 0.25 s at 22050 Hz is 5512.5, stored as 5513.
    const auto frames = static_cast<uint32_t>(std::lround(seconds * rate));
    const uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    PutU32(out, 0);  // patched below
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(rate));
    PutU32(out, static_cast<uint32_t>(rate * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    if (extraChunk) {
        PutTag(out, "LIST");
        PutU32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});  // 3 bytes and the pad
    }
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (uint32_t f = 0; f < frames; ++f) {
        const auto s = static_cast<int16_t>(std::lround(3000 * std::sin(2 * M_PI * 440.0 * f / rate)));
        for (int c = 0; c < channels; ++c) PutU16(out, static_cast<uint16_t>(s));
    }
    // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
    const auto riff = static_cast<uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return out;
}

// A file under the test's temporary folder, removed with the object.
class TempFile {
public:
    TempFile(const std::string& name, const std::vector<uint8_t>& bytes)
        : path_(std::filesystem::temp_directory_path() /
                ("seekscape-audio-" + std::to_string(::getpid()) + "-" + name)) {
        // The stream closes when the constructor ends, so the file is complete before a test opens
        // it.
        std::ofstream out(path_, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // A copy would delete the file while the other object still names it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace audio_tests
