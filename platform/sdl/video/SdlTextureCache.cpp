#include "platform/sdl/video/SdlTextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

namespace engine {

SdlTextureCache::Entry* SdlTextureCache::Make(const std::shared_ptr<Texture>& texture, bool target) {
    Entry& e = entries_[texture->id()];
    if (e.failed) return nullptr;
    if (!e.texture) {
        e.owner = texture;
        e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                      target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, texture->width(),
                                      texture->height());
        if (!e.texture) {
            e.failed = true;
            Log::Error("The texture '" + texture->name() + "' (" + std::to_string(texture->width()) + " x " +
                       std::to_string(texture->height()) + ") could not be made: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        e.version = 0;
        if (target) {
            // A new render texture starts transparent, not with whatever memory held.
            SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, e.texture);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            SDL_SetRenderTarget(renderer_, previous);
            e.version = texture->version();
        }
    }
    return &e;
}

SDL_Texture* SdlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    Entry* e = Make(texture, texture->isRenderTarget());
    if (!e) return nullptr;
    if (!texture->isRenderTarget() && e->version != texture->version()) {
        const auto& pixels = texture->pixels();
        if (pixels.size() == static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()) * 4)
            SDL_UpdateTexture(e->texture, nullptr, pixels.data(), texture->width() * 4);
        e->version = texture->version();
    }
    return e->texture;
}

SDL_Texture* SdlTextureCache::Target(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return nullptr;
    Entry* e = Make(texture, true);
    return e ? e->texture : nullptr;
}

void SdlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlTextureCache::Clear() {
    for (auto& [id, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

}  // namespace engine
