#pragma once

#include "engine/core/Math.h"

namespace engine {

class BoxCollider2D;
class Camera;

// What a world pointer handler learns about the press that reached it.
struct WorldPointerEvent {
    int pointerId = 0;              // the touch's finger id; the mouse is finger 0
    Vector2 screenPosition;         // pixels, origin bottom left, where the pointer is now
    Vector2 worldPosition;          // the same point through the camera
    Vector2 pressWorldPosition;     // where the press began, in the world
    BoxCollider2D* collider = nullptr;  // the collider that took the press; none once it is gone
    Camera* camera = nullptr;       // the camera the press went through
};

}  // namespace engine
