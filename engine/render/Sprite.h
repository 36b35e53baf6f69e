#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

// A picture cut from a texture: a rectangle of its pixels (origin at the texture's bottom
// left, y up, like every other space in the engine), the pivot as a fraction of that
// rectangle, and how many pixels make one world unit.
class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    // The rectangle is clipped to the texture; none for no texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect pixelRect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kDefaultPixelsPerUnit);
    // The whole texture, pivot in the middle.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                               float pixelsPerUnit = kDefaultPixelsPerUnit);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Size in world units.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // The rectangle in world units around the pivot, as a sprite renderer draws it.
    Rect localRect() const;
    // Where the rectangle lies in texture coordinates (origin top left, as the backend reads).
    UvBox uv() const;

private:
    Sprite() = default;
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = kDefaultPixelsPerUnit;
    std::string name_;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace engine
