#include "engine/audio/AudioFileProbe.h"

#include <cstring>
#include <vector>

#include "engine/core/WholeFile.h"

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

std::optional<AudioFileProbe::WavLayout> AudioFileProbe::Wav(std::span<const uint8_t> bytes) {
    if (!Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) return std::nullopt;
    WavLayout layout;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = ReadU32(bytes.data() + at + 4);
        const size_t body = at + 8;
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16 || body + 16 > bytes.size()) return std::nullopt;
            const uint8_t* f = bytes.data() + body;
            layout.format = ReadU16(f);
            layout.channels = ReadU16(f + 2);
            layout.rate = ReadU32(f + 4);
            layout.byteRate = ReadU32(f + 8);
            layout.blockAlign = ReadU16(f + 12);
            layout.bitsPerSample = ReadU16(f + 14);
            // An extensible header names its real format first in its sub-format.
            if (layout.format == 0xFFFE && size >= 40 && body + 26 <= bytes.size()) layout.format = ReadU16(f + 24);
            if (layout.byteRate == 0 || layout.blockAlign == 0) return std::nullopt;
        } else if (Tag(bytes, at, "data")) {
            if (layout.byteRate == 0) return std::nullopt;
            // A writer that died mid-file leaves a size past the end; what is there plays.
            const size_t available = bytes.size() - body;
            layout.dataOffset = body;
            layout.dataBytes = size < available ? size : available;
            return layout;
        }
        // Chunks are padded to an even size.
        const uint64_t next = uint64_t(body) + size + (size & 1);
        if (next > bytes.size()) return std::nullopt;
        at = static_cast<size_t>(next);
    }
    return std::nullopt;
}

std::optional<double> AudioFileProbe::WavLengthSeconds(std::span<const uint8_t> bytes) {
    const auto layout = Wav(bytes);
    if (!layout) return std::nullopt;
    return double(layout->dataBytes) / layout->byteRate;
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
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return LengthSeconds(*bytes);
}

}  // namespace engine
