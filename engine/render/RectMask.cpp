/*
 * Projects the element's world corners through its canvas and takes the upright box around them,
 * which also answers the hit test.
 */
#include "engine/render/RectMask.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"

namespace engine {

Rect RectMask::ScreenRect() const {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) return {};
    // The box starts inside out, so the first corner sets all four sides. A rotated element gets a
    // box larger than itself.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& corner : rt->GetWorldCorners()) {
        const Vector2 s = canvas->WorldToScreenPoint(corner);
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectMask::ContainsScreenPoint(Vector2 screen) const {
    const Rect r = ScreenRect();
    return screen.x >= r.x && screen.x <= r.xMax() && screen.y >= r.y && screen.y <= r.yMax();
}

}  // namespace engine
