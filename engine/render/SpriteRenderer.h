#pragma once

#include "engine/render/SceneRenderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite at its object's transform: the sprite's rectangle in world units around its
// pivot, tinted by the colour. A negative scale on the object or a parent mirrors it; flipX and
// flipY mirror the picture alone, in place.
class SpriteRenderer : public SceneRenderer {
public:
    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool on) { flipY_ = on; }

    // Half the sprite's size in local units, and its rectangle around the pivot.
    Vector2 localHalfExtents() const;
    Bounds localBounds() const;
    // The world box around the drawn picture; empty at the object's position without a sprite.
    Bounds bounds() const override;
    void Draw(DrawContext& context) const override;

private:
    SpriteRef sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
