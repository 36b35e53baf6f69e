/*
 * Decodes a picture held in memory into tightly packed RGBA bytes. Decode makes the cheap checks
 * first (byte count, size in the header, and the chunk chain of a PNG) and only then lets
 * SDL_image load it, checks the loaded size again, converts and copies. A failure returns false
 * with a reason in error and leaves out unchanged.
 */
#include "platform/sdl/video/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/PictureSize.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Whether a PNG's chunks all lie within its bytes, up to its end chunk. libpng, fed a PNG cut
// short, reads past the end as an endless run of damaged chunks and never returns.
bool PngIsWhole(std::span<const uint8_t> bytes, std::string& error) {
    size_t at = 8;  // past the signature
    // A chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte checksum, so 12
    // bytes besides its data. A first chunk with 13 data bytes moves at from 8 to 33.
    while (at + 12 <= bytes.size()) {
        const uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) |
                                (uint32_t{bytes[at + 2]} << 8) | uint32_t{bytes[at + 3]};
        const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        // The loop condition keeps this subtraction from going below zero. Adding a huge length to
        // at instead could wrap around where size_t has 32 bits.
        if (length > bytes.size() - at - 12) break;
        if (end) return true;
        at += 12 + static_cast<size_t>(length);
    }
    error = "the PNG data is cut short";
    return false;
}

bool IsPng(std::span<const uint8_t> bytes) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

}  // namespace

bool SdlImageDecoder::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    // SDL_RWFromConstMem takes the size as an int, hence the upper bound.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "no bytes";
        return false;
    }
    // A hostile header could ask for gigabytes; refuse it before the decoder allocates.
    uint32_t w = 0, h = 0;
    if (!PeekPictureSize(bytes, w, h, error)) return false;
    if (w < 1 || h < 1 || w > static_cast<uint32_t>(Texture::kMaxPictureSide) ||
        h > static_cast<uint32_t>(Texture::kMaxPictureSide)) {
        error = "size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
        return false;
    }
    if (IsPng(bytes) && !PngIsWhole(bytes, error)) return false;
    // Once for every thread: decoding runs on several at once.
    static const bool initialised = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)initialised;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    // The stream reads the caller's bytes in place. The 1 makes SDL_image close it on success and
    // on failure, so it is not closed here.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    if (loaded->w < 1 || loaded->h < 1 || loaded->w > Texture::kMaxPictureSide || loaded->h > Texture::kMaxPictureSide) {
        error = "size " + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) + " is out of range";
        SDL_FreeSurface(loaded);
        return false;
    }
    // RGBA32 means the bytes R, G, B, A in memory order whatever the machine's endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    // Copied row by row because the surface may pad its rows, while out.rgba has no gaps.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * row, src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

SdlImageDecoder& SdlImageDecoder::Shared() {
    static SdlImageDecoder decoder;
    return decoder;
}

void SdlImageDecoder::Install() {
    if (!ImageDecoder::Current()) ImageDecoder::SetCurrent(&Shared());
}

}  // namespace engine
