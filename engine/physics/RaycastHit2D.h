#pragma once

#include "engine/core/Math.h"

namespace engine {

class BoxCollider2D;

// One collider a ray met: where it entered it and how far along the ray that was (0 for a ray
// that starts inside, which every point query's hit does).
struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vector2 point;
    float distance = 0;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
