#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;

// The renderer's copies of engine textures, made on first use in the renderer's own pixel
// format (so the software renderer copies rows instead of converting every pixel) and renewed
// when a texture's pixels change. Mirrored copies are kept for pictures drawn mirrored: SDL's
// software renderer turns a flipped copy into a full rotation, far slower than a plain copy.
// Copies of textures nobody holds any more are destroyed after each frame; all of them go with
// the cache, before the SDL renderer they belong to.
class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer);
    ~SdlTextureCache() { Clear(); }
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    struct Copy {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // every pixel fully opaque: blending can be skipped
    };
    // flip: SDL_FLIP_HORIZONTAL / SDL_FLIP_VERTICAL bits for a mirrored copy. A none texture
    // when the copy cannot be made (the reason is logged once per texture).
    Copy Get(const std::shared_ptr<Texture>& texture, int flip = 0);
    SDL_Texture* Target(const std::shared_ptr<RenderTexture>& texture);
    void Sweep();
    void Clear();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        SDL_Texture* copies[4] = {nullptr, nullptr, nullptr, nullptr};  // by flip bits
        uint64_t versions[4] = {0, 0, 0, 0};
        bool opaque = false;
        bool failed = false;
    };
    SDL_Texture* Make(Entry& e, const Texture& texture, int flip);
    void Upload(Entry& e, const Texture& texture, int flip);

    SDL_Renderer* renderer_;
    Uint32 format_ = SDL_PIXELFORMAT_RGBA32;
    std::unordered_map<uint64_t, Entry> entries_;
    std::vector<uint8_t> scratch_;
};

}  // namespace engine
