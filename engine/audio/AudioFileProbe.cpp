#include "engine/audio/AudioFileProbe.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint64_t ReadU64(const uint8_t* p) { return uint64_t(ReadU32(p)) | uint64_t(ReadU32(p + 4)) << 32; }

bool Tag(std::span<const uint8_t> bytes, size_t at, const char* tag) {
    const size_t n = std::strlen(tag);
    return at + n <= bytes.size() && std::memcmp(bytes.data() + at, tag, n) == 0;
}

// An Ogg page header: "OggS", version 0, and its segment table inside the bytes.
constexpr size_t kOggHeader = 27;
bool OggPageAt(std::span<const uint8_t> bytes, size_t at) {
    if (!Tag(bytes, at, "OggS") || at + kOggHeader > bytes.size() || bytes[at + 4] != 0) return false;
    return at + kOggHeader + bytes[at + 26] <= bytes.size();
}

}  // namespace

std::optional<double> AudioFileProbe::WavLengthSeconds(std::span<const uint8_t> bytes) {
    if (!Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) return std::nullopt;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = ReadU32(bytes.data() + at + 4);
        const size_t body = at + 8;
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16 || body + 16 > bytes.size()) return std::nullopt;
            byteRate = ReadU32(bytes.data() + body + 8);
            if (byteRate == 0 || ReadU16(bytes.data() + body + 12) == 0) return std::nullopt;
        } else if (Tag(bytes, at, "data")) {
            if (byteRate == 0) return std::nullopt;
            // A writer that died mid-file leaves a size past the end; what is there plays.
            const size_t available = bytes.size() - body;
            const size_t dataBytes = size < available ? size : available;
            return double(dataBytes) / byteRate;
        }
        // Chunks are padded to an even size.
        const uint64_t next = uint64_t(body) + size + (size & 1);
        if (next > bytes.size()) return std::nullopt;
        at = static_cast<size_t>(next);
    }
    return std::nullopt;
}

std::optional<double> AudioFileProbe::OggVorbisLengthSeconds(std::span<const uint8_t> bytes) {
    if (!OggPageAt(bytes, 0)) return std::nullopt;
    // The first packet of a Vorbis stream is its identification header.
    const size_t packet = kOggHeader + bytes[26];
    if (packet + 16 > bytes.size() || bytes[packet] != 1 || !Tag(bytes, packet + 1, "vorbis")) return std::nullopt;
    const uint32_t rate = ReadU32(bytes.data() + packet + 12);
    if (rate == 0) return std::nullopt;
    const uint32_t serial = ReadU32(bytes.data() + 14);
    // The last page of the stream carries the number of samples decoded up to its end.
    for (size_t at = bytes.size() >= kOggHeader ? bytes.size() - kOggHeader + 1 : 0; at-- > 0;) {
        if (bytes[at] != 'O' || !OggPageAt(bytes, at)) continue;
        if (ReadU32(bytes.data() + at + 14) != serial) continue;
        const uint64_t granule = ReadU64(bytes.data() + at + 6);
        if (granule == UINT64_MAX) continue;  // a page on which no packet ends
        return double(granule) / rate;
    }
    return std::nullopt;
}

std::optional<double> AudioFileProbe::LengthSeconds(std::span<const uint8_t> bytes) {
    if (auto wav = WavLengthSeconds(bytes)) return wav;
    return OggVorbisLengthSeconds(bytes);
}

std::optional<double> AudioFileProbe::LengthOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LengthSeconds(bytes);
}

}  // namespace engine
