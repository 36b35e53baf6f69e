#pragma once

namespace engine {

class RectTransform;

// The sizes a layout group reads from a child, along an axis (0 horizontal, 1 vertical): a
// LayoutElement's values where it sets them, else those of a layout group on the child (its
// children's sizes plus its padding), else 0. The preferred size is never below the minimum.
class LayoutUtility {
public:
    static float MinSize(const RectTransform& rect, int axis);
    static float PreferredSize(const RectTransform& rect, int axis);
    static float FlexibleSize(const RectTransform& rect, int axis);
    // Whether a group leaves this child alone: inactive, or its layout element says so.
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
