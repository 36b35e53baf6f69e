/*
 * Recognises a PNG or JPEG by its leading bytes and reads the size from the header without
 * decoding any picture data. A PNG keeps it at a fixed place, while a JPEG is walked segment by
 * segment until a frame header turns up. The width and height are written only on success and the
 * error only on failure, so callers look at the result first.
 */
#include "engine/render/PictureSize.h"

#include <cstring>

namespace engine {
namespace {

uint32_t Big32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }
uint32_t Big16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }

}  // namespace

bool PeekPictureSize(std::span<const uint8_t> b, uint32_t& width, uint32_t& height, std::string& error) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0) {
        // The first chunk is IHDR: width and height, big-endian, at bytes 16 and 20.
        if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
            error = "PNG header is damaged";
            return false;
        }
        width = Big32(b.data() + 16);
        height = Big32(b.data() + 20);
        return true;
    }
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        // Walk the segments to the first start-of-frame, which carries the size.
        size_t i = 2;
        while (i + 4 <= b.size()) {
            if (b[i] != 0xFF) {
                error = "JPEG segments are damaged";
                return false;
            }
            const uint8_t marker = b[i + 1];
            if (marker == 0xFF) {  // fill byte
                ++i;
                continue;
            }
            const size_t length = Big16(b.data() + i + 2);
            // C4, C8 and CC lie within the start-of-frame range but mark Huffman tables, a
            // reserved code and arithmetic coding settings, so they are stepped over like other
            // segments.
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (i + 9 > b.size()) break;
                height = Big16(b.data() + i + 5);
                width = Big16(b.data() + i + 7);
                return true;
            }
            if (length < 2) break;
            // The length counts its own two bytes but not the two of the marker: a length of 16
            // moves on by 18.
            i += 2 + length;
        }
        error = "JPEG has no frame header";
        return false;
    }
    error = "not a PNG or JPEG picture";
    return false;
}

}  // namespace engine
