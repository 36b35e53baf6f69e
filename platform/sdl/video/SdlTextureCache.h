#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture;

// The renderer's copies of engine textures, made on first use and renewed when a texture's
// pixels change. Copies of textures nobody holds any more are destroyed after each frame; all
// of them go with the cache, before the SDL renderer they belong to.
class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextureCache() { Clear(); }
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // None when the texture cannot be made (the reason is logged once per texture).
    SDL_Texture* Get(const std::shared_ptr<Texture>& texture);
    SDL_Texture* Target(const std::shared_ptr<RenderTexture>& texture);
    void Sweep();
    void Clear();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        bool failed = false;
    };
    Entry* Make(const std::shared_ptr<Texture>& texture, bool target);

    SDL_Renderer* renderer_;
    std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace engine
