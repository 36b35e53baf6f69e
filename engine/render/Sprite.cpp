/*
 * Cuts sprites out of textures and converts their pixel rectangle into world units for drawing and
 * into texture coordinates for sampling. Create does the clipping and FromTexture goes through it,
 * so both kinds of sprite keep their rectangle inside the texture.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect r, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) return nullptr;
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    const float x0 = std::clamp(r.x, 0.0f, w), y0 = std::clamp(r.y, 0.0f, h);
    // Using x0 and y0 as lower bounds keeps the size from going negative. On a texture 100 wide, x
    // = -10 with width 50 becomes 0 to 40, and the pivot then applies to that clipped 40.
    const float x1 = std::clamp(r.x + r.width, x0, w), y1 = std::clamp(r.y + r.height, y0, h);
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    sprite->texture_ = std::move(texture);
    sprite->rect_ = {x0, y0, x1 - x0, y1 - y0};
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
    // Read through the sprite, since the texture parameter was moved from above.
    sprite->name_ = sprite->texture_->name();
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    if (!texture) return nullptr;
    const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return Create(std::move(texture), whole, {0.5f, 0.5f}, pixelsPerUnit);
}

// Puts the pivot at the origin: 200 x 100 pixels at 100 per unit with a centred pivot give {-1,
// -0.5, 2, 1}.
Rect Sprite::localRect() const {
    const Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

UvBox Sprite::uv() const {
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // Flips y, as v counts down from the top: the bottom 25 rows of a texture 100 high run from v
    // 0.75 to 1.
    return {rect_.x / w, 1 - (rect_.y + rect_.height) / h, (rect_.x + rect_.width) / w, 1 - rect_.y / h};
}

}  // namespace engine
