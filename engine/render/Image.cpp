/*
 * Turns a sprite, a tint and a fill setting into quads or a triangle fan in the draw list. Draw
 * takes the rectangle from DrawnRect, then picks a path: a whole quad, a quad cut along one axis,
 * or the fan built by DrawRadial. Each path cuts position and texture coordinates by the same
 * fraction, so a partial fill reveals the picture without squeezing it.
 */
#include "engine/render/Image.h"

#include <cmath>
#include <vector>

#include "engine/render/RectTransform.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    // Both anchors are brought to one point first, so that the size delta is the whole size and
    // not an addition to a stretched span.
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    rt->SetSizeDelta({sprite_->rect().width, sprite_->rect().height});
}

Rect Image::DrawnRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    // Zero heights are turned away here because both are divisors below.
    if (!preserveAspect_ || !sprite_ || sprite_->rect().height <= 0 || r.height <= 0) return r;
    const float spriteAspect = sprite_->rect().width / sprite_->rect().height;
    const Vector2 pivot = rt->pivot();
    // A rectangle wider than the sprite keeps its height and loses width; otherwise it loses
    // height. A square sprite in a 200 by 100 rectangle is drawn 100 wide, and a pivot x of 0.5
    // moves it right by half of the spare 100.
    if (r.width / r.height > spriteAspect) {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::Draw(DrawContext& context) const {
    if (!rectTransform()) return;
    const Rect r = DrawnRect();
    if (r.width <= 0 || r.height <= 0) return;
    const Transform::Affine m = transform()->LocalToWorld();
    const auto& texture = sprite_ ? sprite_->texture() : Texture::White();
    const UvBox uv = sprite_ ? sprite_->uv() : UvBox{};
    const Color32 tint = context.Tint(color());
    // A full fill looks the same for every method, so it takes the single quad too.
    if (type_ == ImageType::Simple || fillAmount_ >= 1.0f) {
        context.list.AddQuad(texture, context.Corners(m, r), uv, tint);
        return;
    }
    if (fillAmount_ <= 0) return;
    const float f = fillAmount_;
    if (fillMethod_ == FillMethod::Horizontal) {
        // Any origin other than Right fills from the left, including the default Bottom.
        const bool fromRight = fillOrigin_ == FillOrigin::Right;
        Rect part = r;
        part.width = r.width * f;
        UvBox partUv = uv;
        if (fromRight) {
            part.x = r.xMax() - part.width;
            // The edge at the origin stays and the opposite one moves. With u from 0 to 1 and a
            // fill of 0.25, u0 becomes 0.75, the right quarter of the picture.
            partUv.u0 = uv.u1 + (uv.u0 - uv.u1) * f;
        } else {
            partUv.u1 = uv.u0 + (uv.u1 - uv.u0) * f;
        }
        context.list.AddQuad(texture, context.Corners(m, part), partUv, tint);
    } else if (fillMethod_ == FillMethod::Vertical) {
        const bool fromTop = fillOrigin_ == FillOrigin::Top;
        Rect part = r;
        part.height = r.height * f;
        UvBox partUv = uv;
        if (fromTop) {
            part.y = r.yMax() - part.height;
            partUv.v1 = uv.v0 + (uv.v1 - uv.v0) * f;
        } else {
            // Local y runs up while v runs down from the top, so a fill from the bottom keeps v1
            // and moves v0.
            partUv.v0 = uv.v1 + (uv.v0 - uv.v1) * f;
        }
        context.list.AddQuad(texture, context.Corners(m, part), partUv, tint);
    } else {
        DrawRadial(context, m, r, uv, tint);
    }
}

// Builds a fan around the centre with rim points at the start angle, at each corner passed and at
// the end angle. From Bottom, clockwise at 0.25, the angles are -90, -135 and -180: two triangles
// covering the lower left quarter.
void Image::DrawRadial(DrawContext& context, const Transform::Affine& m, const Rect& r, UvBox uv, Color32 tint) const {
    // The sweep runs in the rectangle's own square space (-1..1 on both axes), so a quarter fill
    // is a quarter of the rectangle whatever its proportions.
    float start = 0;
    switch (fillOrigin_) {
        case FillOrigin::Bottom: start = -90; break;
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = 90; break;
        case FillOrigin::Left: start = 180; break;
    }
    const float sweep = (fillClockwise_ ? -360.0f : 360.0f) * fillAmount_;
    std::vector<float> angles{start};
    // Corners of the square lie at 45 + 90k degrees; each one the sweep passes is a fan point.
    const float dir = sweep < 0 ? -1.0f : 1.0f;
    // Finds the nearest corner at or below the start; the loops then step to the first one
    // strictly ahead in the sweep's direction. The small tolerance keeps a corner from repeating
    // the start point.
    float corner = 45.0f + 90.0f * std::floor((start - 45.0f) / 90.0f);
    if (dir > 0) {
        while (corner <= start + 1e-4f) corner += 90;
    } else {
        while (corner >= start - 1e-4f) corner -= 90;
    }
    for (; dir > 0 ? corner < start + sweep : corner > start + sweep; corner += 90 * dir) angles.push_back(corner);
    angles.push_back(start + sweep);

    auto vertexAt = [&](float nx, float ny) {
        const float fx = (nx + 1) * 0.5f, fy = (ny + 1) * 0.5f;
        const Vector2 p = context.Place(m, {r.x + fx * r.width, r.y + fy * r.height});
        return Vertex{p.x, p.y, tint, uv.u0 + (uv.u1 - uv.u0) * fx, uv.v1 + (uv.v0 - uv.v1) * fy};
    };
    std::vector<Vertex> vertices{vertexAt(0, 0)};
    for (float a : angles) {
        const float rad = a * math::kDegToRad;
        const float dx = std::cos(rad), dy = std::sin(rad);
        // Stretches the unit direction until its larger component is 1, which puts the point on
        // the square's edge. That component is at least about 0.7, so the division is sound.
        const float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
        vertices.push_back(vertexAt(dx * k, dy * k));
    }
    std::vector<uint32_t> indices;
    for (uint32_t i = 1; i + 1 < vertices.size(); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    const auto& texture = sprite_ ? sprite_->texture() : Texture::White();
    context.list.AddTriangles(texture, vertices, indices);
}

}  // namespace engine
