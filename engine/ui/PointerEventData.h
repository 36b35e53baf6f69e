#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class EventSystem;

// What a pointer handler learns about the pointer that reached it. Positions are screen pixels
// (origin bottom left), as the input snapshot reports them; handlers convert through their own
// rect transform or camera, so canvas scale and camera placement stay their business.
struct PointerEventData {
    int pointerId = 0;          // the touch's finger id; the mouse is finger 0
    Vector2 position;           // where the pointer is now
    Vector2 delta;              // movement since the last frame
    Vector2 pressPosition;      // where the press began
    GameObject* hit = nullptr;  // topmost UI object under the pointer now, if any
    GameObject* pressed = nullptr;   // the object that took the press (pointer down or click)
    GameObject* dragged = nullptr;   // the object receiving the drag, if any
    bool dragging = false;           // a drag has begun (the pointer went past the threshold)
    bool eligibleForClick = false;   // a release now would click
    EventSystem* eventSystem = nullptr;
};

}  // namespace engine
