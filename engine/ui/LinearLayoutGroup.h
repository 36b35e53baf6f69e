#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children side by side along one axis (a row or a column) with spacing between them.
//
// Along the main axis, with the child's size controlled (the default), every child gets its
// minimum size; when the group has more room than the minimums need, sizes grow toward the
// preferred ones, all by the same fraction; room beyond every preferred size goes to the
// flexible children in proportion to their flexible sizes, or, with none flexible, moves the
// row by the child alignment. Children without a layout element or layout group count as size
// 0 on a controlled axis, so give each one a LayoutElement. Without size control a child keeps
// its own size and only moves.
//
// Across the axis children keep their own size by default; with size control each gets the
// group's inner size clamped between its minimum and (unless flexible) its preferred size.
// Force-expand makes every child at least flexible 1 on that axis.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; NoteLayoutChange(); }
    bool childControlWidth() const { return control_[0]; }
    void SetChildControlWidth(bool on) { control_[0] = on; NoteLayoutChange(); }
    bool childControlHeight() const { return control_[1]; }
    void SetChildControlHeight(bool on) { control_[1] = on; NoteLayoutChange(); }
    bool childForceExpandWidth() const { return forceExpand_[0]; }
    void SetChildForceExpandWidth(bool on) { forceExpand_[0] = on; NoteLayoutChange(); }
    bool childForceExpandHeight() const { return forceExpand_[1]; }
    void SetChildForceExpandHeight(bool on) { forceExpand_[1] = on; NoteLayoutChange(); }
    bool isVertical() const { return vertical_; }

    void CalculateLayoutInput() override;

protected:
    explicit LinearLayoutGroup(bool vertical);
    void SetLayout() override;

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes SizesOf(const RectTransform& child, int axis) const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);
    // The axis the children line up along.
    int mainAxis() const { return vertical_ ? 1 : 0; }

    bool vertical_;
    float spacing_ = 0;
    bool control_[2];
    bool forceExpand_[2] = {false, false};
};

}  // namespace engine
