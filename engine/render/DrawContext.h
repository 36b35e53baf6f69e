#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

namespace engine {

class TextRunCache;

// How world points land on the target: x and y scale and shift independently (cameras neither
// rotate nor tilt), with the target's y pointing down.
struct Projection {
    float sx = 1, tx = 0, sy = -1, ty = 0;
    Vector2 operator()(Vector2 world) const { return {world.x * sx + tx, world.y * sy + ty}; }
    // World units per target pixel along x, for sizing things that must stay whole pixels.
    float worldPerPixel() const { return sx != 0 ? 1.0f / std::fabs(sx) : 0.0f; }
};

// What a renderer or graphic needs to put itself into the frame.
struct DrawContext {
    DrawList& list;
    Projection projection;
    // Visible world area, for skipping what lies outside (already in world units).
    Rect worldView;
    TextRunCache* text = nullptr;
    // Screen pixels per canvas unit of the canvas being drawn (text rasterises at this scale).
    float canvasScale = 1;
    // Multiplies every colour drawn (a fading canvas group, for instance).
    float alpha = 1;

    // The four corners of a local rectangle placed by a transform, in target pixels: top left,
    // top right, bottom right, bottom left as the picture is seen unmirrored.
    std::array<Vector2, 4> Corners(const Transform::Affine& m, const Rect& local) const {
        auto place = [&](float x, float y) {
            return projection(Vector2{m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty});
        };
        return {place(local.x, local.yMax()), place(local.xMax(), local.yMax()), place(local.xMax(), local.y),
                place(local.x, local.y)};
    }
    Vector2 Place(const Transform::Affine& m, Vector2 p) const {
        return projection(Vector2{m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty});
    }
    Color32 Tint(Color c) const { return Color32::From({c.r, c.g, c.b, c.a * alpha}); }
};

}  // namespace engine
