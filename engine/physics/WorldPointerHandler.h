#pragma once

#include "engine/physics/WorldPointerEvent.h"

namespace engine {

// Presses on world colliders (a memory card, a picture object), as WorldPointerInput delivers
// them to the enabled components of the object whose collider took the press. Implement what
// the component needs; the others do nothing.
//
// Down comes with the press. Up comes with the release (or a cancel), to the object that took
// the press wherever the pointer then is. Click follows the up when the release lands on the
// same object again.
class WorldPointerHandler {
public:
    virtual ~WorldPointerHandler() = default;
    virtual void OnWorldPointerDown(const WorldPointerEvent& /*event*/) {}
    virtual void OnWorldPointerUp(const WorldPointerEvent& /*event*/) {}
    virtual void OnWorldPointerClick(const WorldPointerEvent& /*event*/) {}
};

}  // namespace engine
