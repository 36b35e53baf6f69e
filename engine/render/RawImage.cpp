/*
 * Draws the element's rectangle as one tinted quad, plain white when no texture is set.
 */
#include "engine/render/RawImage.h"

#include "engine/render/RectTransform.h"

namespace engine {

void RawImage::Draw(DrawContext& context) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    // The v axis is flipped: a uv rectangle with y 0 and height 0.25 becomes v 0.75 to 1.
    const UvBox uv{uvRect_.x, 1 - (uvRect_.y + uvRect_.height), uvRect_.x + uvRect_.width, 1 - uvRect_.y};
    context.list.AddRepeatingQuad(texture_ ? texture_ : Texture::White(), context.Corners(transform()->LocalToWorld(), r),
                                  uv, context.Tint(color()));
}

}  // namespace engine
