/*
 * Measures each constrained axis, horizontal first, and resizes the object's RectTransform to
 * match; without one it does nothing.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/render/RectTransform.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

void ContentSizeFitter::Refit() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        if (fit_[axis] == Fit::Unconstrained) continue;
        const float size = fit_[axis] == Fit::MinSize ? LayoutUtility::MinSize(*rt, axis) : LayoutUtility::PreferredSize(*rt, axis);
        const Vector2 now = rt->size();
        // An exact comparison, so an axis that already fits is not set again on every LateUpdate.
        if ((axis == 0 ? now.x : now.y) != size)
            rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
    }
}

}  // namespace engine
