/*
 * Draws a sprite as a quad placed by its object's transform, with optional material layers on top.
 * The sprite's local rectangle feeds both bounds() and Draw, so the box used for culling matches
 * the drawn shape. Without a sprite, Draw adds nothing.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// Measures size alone and ignores the pivot; localBounds is the one that places the rectangle
// around it.
Vector2 SpriteRenderer::localHalfExtents() const { return sprite_ ? sprite_->size() * 0.5f : Vector2{}; }

Bounds SpriteRenderer::localBounds() const {
    if (!sprite_) return {};
    const Rect r = sprite_->localRect();
    // Bounds are built from a centre and half extents, so the rectangle's corner is moved by half
    // its size. The sprite is flat, hence zero depth.
    return {{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0}, {r.width * 0.5f, r.height * 0.5f, 0}};
}

Bounds SpriteRenderer::bounds() const {
    const Transform::Affine m = transform()->LocalToWorld();
    if (!sprite_) return {{m.tx, m.ty, m.tz}, {}};
    const Rect r = sprite_->localRect();
    // Starts inside out so that the first corner sets all four limits. Every corner has to be
    // transformed, because under rotation or a negative scale any of them can be the extreme one.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 p : {Vector2{r.x, r.y}, Vector2{r.xMax(), r.y}, Vector2{r.xMax(), r.yMax()}, Vector2{r.x, r.yMax()}}) {
        const float wx = m.a * p.x + m.c * p.y + m.tx, wy = m.b * p.x + m.d * p.y + m.ty;
        x0 = std::min(x0, wx), x1 = std::max(x1, wx), y0 = std::min(y0, wy), y1 = std::max(y1, wy);
    }
    return Bounds::FromMinMax({x0, y0, m.tz}, {x1, y1, m.tz});
}

void SpriteRenderer::Draw(DrawContext& context) const {
    if (!sprite_) return;
    const Transform::Affine m = transform()->LocalToWorld();
    const auto corners = context.Corners(m, sprite_->localRect());
    UvBox uv = sprite_->uv();
    // Swapping texture coordinates mirrors the picture while the corners, and so the bounds, stay
    // where they are.
    if (flipX_) std::swap(uv.u0, uv.u1);
    if (flipY_) std::swap(uv.v0, uv.v1);
    const Color32 tint = context.Tint(color_);
    // Uses existingMaterial() so that drawing never creates a material; a renderer without one
    // takes the plain path below.
    const Material* material = existingMaterial();
    if (!material) {
        context.list.AddQuad(sprite_->texture(), corners, uv, tint);
        return;
    }
    // The main texture scrolls inside the sprite's own rectangle of the texture when the sprite
    // is the whole texture; a sprite cut from an atlas cannot repeat and keeps still.
    const Vector2 offset = material->GetTextureOffset(Material::kMainTexture);
    const Vector2 tiling = material->GetTextureScale(Material::kMainTexture);
    const bool whole = uv.u0 == 0 && uv.v0 == 0 && uv.u1 == 1 && uv.v1 == 1;
    if (whole && (offset != Vector2{} || tiling != Vector2{1, 1})) {
        // Texture offsets count up the picture (y up); the backend's v counts down.
        const UvBox scrolled{offset.x, -offset.y, offset.x + tiling.x, -offset.y + tiling.y};
        UvBox shown = scrolled;
        if (flipX_) std::swap(shown.u0, shown.u1);
        if (flipY_) std::swap(shown.v0, shown.v1);
        context.list.AddRepeatingQuad(sprite_->texture(), corners, shown, tint);
    } else {
        context.list.AddQuad(sprite_->texture(), corners, uv, tint);
    }
    // Further layers go over the main picture on the same corners, in the order layers() gives
    // them. The main texture was drawn above, and a layer without a texture has nothing to draw.
    for (const auto& [name, layer] : material->layers()) {
        if (name == Material::kMainTexture || !layer.texture) continue;
        // Negates y for the same reason as the main texture. Offset (0.25, 0.5) with scale (2, 2)
        // gives u from 0.25 to 2.25 and v from -0.5 to 1.5, so the picture repeats twice each way.
        const UvBox box{layer.offset.x, -layer.offset.y, layer.offset.x + layer.scale.x, -layer.offset.y + layer.scale.y};
        Color c = layer.color;
        // A layer keeps its own colour but takes the sprite's alpha, so SetAlpha fades the whole
        // stack together.
        c.a *= color_.a;
        context.list.AddRepeatingQuad(layer.texture, corners, box, context.Tint(c));
    }
}

}  // namespace engine
