#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/ui/RectOffset.h"

namespace engine {

class RectTransform;

// Where children sit when they take less room than the group has.
enum class ChildAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// The base of layout groups: places the active children of its object (those with rect
// transforms whose layout element does not ask to be ignored) in hierarchy order inside its
// rectangle less the padding, measuring from the upper-left corner. Children are anchored to
// the group's upper left on each axis the group places.
//
// The layout runs when the group is enabled and again after a frame's updates (before the
// scroll views move and the canvases draw) whenever something it reads may have changed, so
// children switched on or off, re-ordered or resized take their places in the same frame; a
// frame that changed nothing of the kind leaves the children where they are. Relayout does it
// at once. Content size fitters
// run just before the groups, so a fitted content has its size when its children are placed.
class LayoutGroup : public Component {
public:
    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& padding) { padding_ = padding; NoteLayoutChange(); }
    ChildAlignment childAlignment() const { return childAlignment_; }
    void SetChildAlignment(ChildAlignment alignment) { childAlignment_ = alignment; NoteLayoutChange(); }

    void Relayout();

    // The group's own sizes from its children, along an axis (0 horizontal, 1 vertical), as
    // CalculateLayoutInput last found them: what a parent group or a size fitter reads.
    virtual void CalculateLayoutInput() = 0;
    float totalMinSize(int axis) const { return totalMin_[axis]; }
    float totalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float totalFlexibleSize(int axis) const { return totalFlexible_[axis]; }

    int executionOrder() const override { return -500; }

protected:
    void OnEnable() override { Relayout(); }
    void LateUpdate() override;

    // Places the children; CalculateLayoutInput has just run.
    virtual void SetLayout() = 0;

    RectTransform* rectTransform() const;
    std::vector<RectTransform*> LayoutChildren() const;
    float AlignmentOnAxis(int axis) const;
    // The offset from the upper-left corner (inside the padding) at which a block of children
    // this large starts, by the alignment.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Anchors the child to the group's upper left on that axis and puts its near edge at `pos`
    // from there; with a size, sets the child's size too.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    void SetTotals(int axis, float min, float preferred, float flexible);

private:
    static void Place(RectTransform* child, int axis, float pos, float size, bool setSize);

    RectOffset padding_;
    ChildAlignment childAlignment_ = ChildAlignment::UpperLeft;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
    // The change counts as this group last laid out; none yet.
    uint64_t laidOutAt_[2] = {~uint64_t{0}, ~uint64_t{0}};
};

}  // namespace engine
