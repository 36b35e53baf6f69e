#include "platform/sdl/video/SdlImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/Texture.h"

namespace engine {
namespace {

uint32_t Big32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }
uint32_t Big16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }

// The size a PNG or JPEG says it has, read from its header before anything is decoded. False
// for anything else, and for a header that is cut short.
bool PeekSize(std::span<const uint8_t> b, uint32_t& width, uint32_t& height, std::string& error) {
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
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (i + 9 > b.size()) break;
                height = Big16(b.data() + i + 5);
                width = Big16(b.data() + i + 7);
                return true;
            }
            if (length < 2) break;
            i += 2 + length;
        }
        error = "JPEG has no frame header";
        return false;
    }
    error = "not a PNG or JPEG picture";
    return false;
}

}  // namespace

bool SdlImageDecoder::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        error = "no bytes";
        return false;
    }
    // A hostile header could ask for gigabytes; refuse it before the decoder allocates.
    uint32_t w = 0, h = 0;
    if (!PeekSize(bytes, w, h, error)) return false;
    if (w < 1 || h < 1 || w > static_cast<uint32_t>(Texture::kMaxSide) || h > static_cast<uint32_t>(Texture::kMaxSide)) {
        error = "size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
        return false;
    }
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
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    if (loaded->w < 1 || loaded->h < 1 || loaded->w > Texture::kMaxSide || loaded->h > Texture::kMaxSide) {
        error = "size " + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) + " is out of range";
        SDL_FreeSurface(loaded);
        return false;
    }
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
