#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Clips the graphics below this element to its rectangle (a scroll view's viewport). The clip is
// the rectangle's upright bounds on the screen; nested masks clip to their overlap. Hit testing
// should honour it too: ContainsScreenPoint tells whether a press falls inside.
class RectMask : public Component {
public:
    // The rectangle on the screen, pixels, origin bottom left.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vector2 screen) const;
};

}  // namespace engine
