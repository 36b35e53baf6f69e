#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {
namespace {

float& On(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float On(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void LayoutGroup::Relayout() {
    if (!rectTransform()) return;
    CalculateLayoutInput();
    SetLayout();
    laidOutAt_[0] = HierarchyChanges();
    laidOutAt_[1] = LayoutChanges();
}

void LayoutGroup::LateUpdate() {
    // Its own placing moves the count, so a group that moved something runs once more the next
    // frame and finds nothing left to move; after that it rests until something changes.
    if (laidOutAt_[0] == HierarchyChanges() && laidOutAt_[1] == LayoutChanges()) return;
    Relayout();
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    GameObject* object = gameObject();
    for (int i = 0; i < object->childCount(); ++i) {
        auto* rt = dynamic_cast<RectTransform*>(object->GetChild(i)->transform());
        if (rt && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float padding = axis == 0 ? padding_.horizontal() : padding_.vertical();
    const float available = On(rectTransform()->size(), axis);
    const float surplus = available - (requiredSpaceWithoutPadding + padding);
    return (axis == 0 ? padding_.left : padding_.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    Place(child, axis, pos, On(child->sizeDelta(), axis), false);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    Place(child, axis, pos, size, true);
}

void LayoutGroup::Place(RectTransform* child, int axis, float pos, float size, bool setSize) {
    // Writes only what changes: every write relays out the child's own subtree.
    Vector2 min = child->anchorMin(), max = child->anchorMax();
    const float edge = axis == 0 ? 0.0f : 1.0f;
    if (On(min, axis) != edge || On(max, axis) != edge) {
        On(min, axis) = edge;
        On(max, axis) = edge;
        child->SetAnchors(min, max);
    }
    if (setSize) {
        Vector2 delta = child->sizeDelta();
        if (On(delta, axis) != size) {
            On(delta, axis) = size;
            child->SetSizeDelta(delta);
        }
    } else {
        size = On(child->sizeDelta(), axis);
    }
    const Vector2 pivot = child->pivot();
    Vector2 p = child->anchoredPosition();
    // Along x the near edge is the left one; along y the top one, and y grows upwards.
    const float wanted = axis == 0 ? pos + size * pivot.x : -pos - size * (1 - pivot.y);
    if (On(p, axis) != wanted) {
        On(p, axis) = wanted;
        child->SetAnchoredPosition(p);
    }
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = std::max(min, preferred);
    totalFlexible_[axis] = flexible;
}

}  // namespace engine
