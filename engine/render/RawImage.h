#pragma once

#include "engine/render/Graphic.h"
#include "engine/render/Texture.h"

namespace engine {

// A texture (a decoded picture or a camera's render texture) over the element's rectangle,
// showing the part of it the uv rectangle selects (fractions, origin bottom left; past 0..1 the
// texture repeats).
class RawImage : public Graphic {
public:
    const TextureRef& texture() const { return texture_; }
    void SetTexture(TextureRef texture) { texture_ = std::move(texture); }
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(Rect r) { uvRect_ = r; }

    void Draw(DrawContext& context) const override;

private:
    TextureRef texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
