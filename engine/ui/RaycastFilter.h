#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// A component on an ancestor of a hit graphic that can turn the hit down: a canvas group that
// lets pointers through, a scroll view whose viewport clips its content. The event system asks
// every enabled filter between the graphic and the root; one refusal and the pointer falls
// through to what lies below.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const GameObject& hit, Vector2 screen) const = 0;
};

}  // namespace engine
