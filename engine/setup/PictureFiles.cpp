/*
 * Loads the sprites and sounds that picture data names, decoding each file once and sharing the
 * result through the context's caches. Failures are not cached, so another use of a missing file
 * tries again and warns again.
 */
#include "engine/setup/PictureFiles.h"

#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureKeeper.h"

namespace engine {

namespace f = prefab_fields;

SpriteRef PictureFiles::LoadSprite(PrefabContext& ctx, const PrefabComponent& c, std::string_view fileField,
                                   std::string_view rectField) {
    auto file = f::Text(c, fileField);
    if (!file || file->empty()) return nullptr;
    // A reference into the cache: assigning to it below stores the texture for later components.
    // PictureDecoding fills the same key ahead of time.
    auto& cached = ctx.Shared(CacheKey(*file));
    if (!cached) {
        auto bytes = ctx.assets().LoadBytes(*file);
        if (!bytes) {
            Log::Warning("Picture data (" + ctx.assets().Describe() + "): no picture '" + *file + "'");
            return nullptr;
        }
        auto texture = Texture::Decode(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), *file);
        if (!texture) return nullptr;
        cached = texture;
    }
    auto texture = std::static_pointer_cast<Texture>(cached);
    // Offered on cache hits too, since a picture decoded ahead has not passed through the keeper
    // yet.
    TextureKeeper::Offer(texture);
    Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    if (const std::string* raw = c.Field(rectField)) {
        // The colour parser is borrowed for its four numbers: r, g, b, a become x, y, width,
        // height. Text it cannot parse leaves the whole picture selected.
        auto parts = f::ParseColour(*raw);  // four numbers: x y w h
        if (parts) rect = {parts->r, parts->g, parts->b, parts->a};
    }
    const Vector2 pivot = f::Vec2(c, "pivot").value_or(Vector2{0.5f, 0.5f});
    const float ppu = f::Float(c, "pixelsPerUnit").value_or(Sprite::kDefaultPixelsPerUnit);
    return Sprite::Create(texture, rect, pivot, ppu);
}

std::shared_ptr<AudioClip> PictureFiles::LoadClip(PrefabContext& ctx, const PrefabComponent& c, std::string_view field) {
    auto file = f::Text(c, field);
    if (!file || file->empty()) return nullptr;
    // The prefix keeps sounds apart from other entries, which the unchecked cast below relies on.
    auto& cached = ctx.Cached("clip:" + *file);
    if (!cached) {
        auto bytes = ctx.assets().LoadBytes(*file);
        if (!bytes) {
            Log::Warning("Picture data (" + ctx.assets().Describe() + "): no sound '" + *file + "'");
            return nullptr;
        }
        auto clip = AudioClip::Load(*file, std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        if (!clip) return nullptr;
        cached = clip;
    }
    return std::static_pointer_cast<AudioClip>(cached);
}

}  // namespace engine
