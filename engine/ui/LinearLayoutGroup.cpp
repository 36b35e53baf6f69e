/*
 * Measures and places children in a single row or column. CalcAlongAxis adds sizes up along the
 * main axis and takes the largest across it, then stores the totals. SetChildrenAlongAxis reads
 * those totals to share out the main axis, so the calculation must run first. Both passes get
 * child sizes from SizesOf, which keeps them in agreement.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "engine/render/RectTransform.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {
namespace {

float On(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

LinearLayoutGroup::LinearLayoutGroup(bool vertical) : vertical_(vertical) {
    control_[0] = !vertical;
    control_[1] = vertical;
}

LinearLayoutGroup::ChildSizes LinearLayoutGroup::SizesOf(const RectTransform& child, int axis) const {
    ChildSizes s{};
    if (control_[axis]) {
        s.min = LayoutUtility::MinSize(child, axis);
        s.preferred = LayoutUtility::PreferredSize(child, axis);
        s.flexible = LayoutUtility::FlexibleSize(child, axis);
    } else {
        // An uncontrolled child reports its present size as both minimum and preferred, so its
        // slot never shrinks below it.
        s.min = s.preferred = On(child.sizeDelta(), axis);
        s.flexible = 0;
    }
    // Raises only low values: a flexible size of 3 stays 3.
    if (forceExpand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void LinearLayoutGroup::CalculateLayoutInput() {
    CalcAlongAxis(0);
    CalcAlongAxis(1);
}

void LinearLayoutGroup::SetLayout() {
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

void LinearLayoutGroup::CalcAlongAxis(int axis) {
    const float pad = axis == 0 ? padding().horizontal() : padding().vertical();
    const bool across = axis != mainAxis();
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    const std::vector<RectTransform*> children = LayoutChildren();
    for (const RectTransform* child : children) {
        const ChildSizes s = SizesOf(*child, axis);
        if (across) {
            totalMin = std::max(totalMin, s.min + pad);
            totalPreferred = std::max(totalPreferred, s.preferred + pad);
            totalFlexible = std::max(totalFlexible, s.flexible);
        } else {
            totalMin += s.min + spacing_;
            totalPreferred += s.preferred + spacing_;
            totalFlexible += s.flexible;
        }
    }
    if (!across && !children.empty()) {
        // The loop added a gap after every child, one too many: three children of 100 with spacing
        // 10 come to 330, then 320. An empty group keeps just its padding.
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    SetTotals(axis, totalMin, totalPreferred, totalFlexible);
}

void LinearLayoutGroup::SetChildrenAlongAxis(int axis) {
    const float size = On(rectTransform()->size(), axis);
    const float pad = axis == 0 ? padding().horizontal() : padding().vertical();
    const float alignment = AlignmentOnAxis(axis);
    const std::vector<RectTransform*> children = LayoutChildren();

    if (axis != mainAxis()) {
        const float inner = size - pad;
        for (RectTransform* child : children) {
            const ChildSizes s = SizesOf(*child, axis);
            // With an inner size of 200, minimum 50 and preferred 120, a child gets 120, or 200 if
            // flexible. With an inner size of 30 it still gets 50 and overflows.
            const float required = std::clamp(inner, s.min, std::max(s.min, s.flexible > 0 ? size : s.preferred));
            const float start = StartOffset(axis, required);
            if (control_[axis]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // Aligns the child inside its slot: a child of 80 in a slot of 200, centred, moves
                // by 60.
                const float inCell = (required - On(child->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + inCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding().left : padding().top;
    float flexibleShare = 0;
    const float surplus = size - totalPreferredSize(axis);
    if (surplus > 0) {
        // With nothing flexible the whole block shifts by the alignment. The total includes the
        // padding, which StartOffset adds itself, so it is taken off here.
        if (totalFlexibleSize(axis) == 0)
            pos = StartOffset(axis, totalPreferredSize(axis) - pad);
        else
            flexibleShare = surplus / totalFlexibleSize(axis);
    }
    // Between the minimums and the preferred sizes every child grows by the same fraction.
    float toPreferred = 0;
    // Equal totals would divide by zero. With totals of 100 and 300 and a size of 200 the fraction
    // is 0.5, so a child with minimum 40 and preferred 80 gets 60.
    if (totalMinSize(axis) != totalPreferredSize(axis))
        toPreferred = math::Clamp01((size - totalMinSize(axis)) / (totalPreferredSize(axis) - totalMinSize(axis)));
    for (RectTransform* child : children) {
        const ChildSizes s = SizesOf(*child, axis);
        // The flexible part is nonzero only when there is surplus, so it comes on top of the
        // preferred size: a surplus of 90 over flexible sizes 1 and 2 adds 30 and 60.
        const float childSize = s.min + (s.preferred - s.min) * toPreferred + s.flexible * flexibleShare;
        if (control_[axis]) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float inCell = (childSize - On(child->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, pos + inCell);
        }
        // Advances by the slot, not the child's own size, so an uncontrolled child in a wider slot
        // does not pull the next one closer.
        pos += childSize + spacing_;
    }
}

}  // namespace engine
