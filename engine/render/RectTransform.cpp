/*
 * Keeps two descriptions of an element's place in step: the anchored values and the Transform's
 * local position. Setters store their value and call Apply, which writes the local position and
 * passes a changed rectangle on to the children. A position written directly arrives in Changed,
 * which works out the anchored position instead; applying_ tells the two directions apart. Sizes
 * are not stored but computed from the parents on each request, so a parent must be right before
 * its children are placed.
 */
#include "engine/render/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/render/Canvas.h"

namespace engine {
namespace {

Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector2 kOne{1, 1};

}  // namespace

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    Apply(true);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    Apply(true);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Apply(true);
}

void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    Apply(true);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    Apply(false);
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    anchoredPosition_ = v.xy();
    // Without the flag, Changed would derive the anchored position from the old x and y and
    // overwrite the one just stored. Apply then sets x and y and keeps this z.
    applying_ = true;
    Vector3 local = localPosition();
    local.z = v.z;
    Transform::SetLocalPosition(local);
    applying_ = false;
    Apply(false);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    sizeDelta_ = v;
    Apply(true);
}

// With an anchored position of 10, a size delta of 100 and a pivot of 0.5, the offsets are -40 and
// 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition_ + Scale(sizeDelta_, kOne - pivot_); }

void RectTransform::SetOffsetMin(Vector2 v) {
    // The upper-right corner stays: the size grows by what the lower-left corner moved, and the
    // pivot follows by its share of the change.
    const Vector2 moved = v - offsetMin();
    // Moving the lower offset from -40 to -20 with a pivot of 0.5 takes the size delta from 100 to
    // 80 and the anchored position from 10 to 20; the upper offset stays at 60.
    sizeDelta_ -= moved;
    anchoredPosition_ += Scale(moved, kOne - pivot_);
    Apply(true);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    // The mirror case: the lower-left corner stays, so the pivot moves by pivot_ of the change
    // instead of the remainder.
    const Vector2 moved = v - offsetMax();
    sizeDelta_ += moved;
    anchoredPosition_ += Scale(moved, pivot_);
    Apply(true);
}

Rect RectTransform::parentRect() const {
    if (Transform* p = parent())
        if (auto* rp = dynamic_cast<RectTransform*>(p)) return rp->rect();
    return {};
}

// Asks the parent for its rectangle, which asks its own parent in turn. Anchors 0 and 1 in a
// parent 400 wide with a size delta of -20 give a width of 380.
Vector2 RectTransform::size() const {
    const Rect parent = parentRect();
    return {parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect RectTransform::rect() const {
    const Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Solves size() for the delta: anchors 0.25 and 0.75 in a parent 400 wide span 200, so a width of
// 150 needs a delta of -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    const Rect parent = parentRect();
    if (axis == Axis::Horizontal)
        sizeDelta_.x = value - parent.width * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = value - parent.height * (anchorMax_.y - anchorMin_.y);
    Apply(true);
}

// Apply adds the anchored position to this point and Changed subtracts it, so both must use the
// same one. For a parent from -200 to 200, anchors 0 and 1 and a pivot of 0.25 it lies at -100.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vector2 lo{parent.x + parent.width * anchorMin_.x, parent.y + parent.height * anchorMin_.y};
    const Vector2 hi{parent.x + parent.width * anchorMax_.x, parent.y + parent.height * anchorMax_.y};
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = TransformPoint(c);
    return corners;
}

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    Canvas* c = canvas();
    if (!c) return false;
    // An element squashed flat (a scale of 0 on an axis) covers no point of the screen; without
    // this every point would map onto its origin and it would take presses anywhere.
    const Vector3 o = TransformPoint({0, 0, 0}), ax = TransformPoint({1, 0, 0}), ay = TransformPoint({0, 1, 0});
    // The area a 1 by 1 local square covers in the world's x and y. The sign is dropped, so
    // mirrored elements still pass.
    const float area = (ax.x - o.x) * (ay.y - o.y) - (ax.y - o.y) * (ay.x - o.x);
    if (std::fabs(area) < 1e-12f) return false;
    local = InverseTransformPoint(c->rootCanvas()->ScreenToWorldPoint(screen)).xy();
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    if (!ScreenPointToLocalPoint(screen, local)) return false;
    const Rect r = rect();
    // Edges count as inside on every side, so abutting elements leave no gap between them.
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

void RectTransform::Apply(bool rectChanged) {
    if (!gameObject()) return;
    const Vector2 ref = AnchorReference(parentRect());
    Vector3 local = localPosition();
    local.x = ref.x + anchoredPosition_.x;
    local.y = ref.y + anchoredPosition_.y;
    applying_ = true;
    Transform::SetLocalPosition(local);
    applying_ = false;
    const Rect now = rect();
    NoteIfMoved(now);
    // A stretched element changes size with its parent even when the caller passes false;
    // comparing with the rectangle last used for the children finds that.
    if (rectChanged || now != laidOutRect_) {
        laidOutRect_ = now;
        RelayoutChildren(false);
    }
}

// Reports a layout change only when some part of the placement differs from the last one noted, so
// a refresh that changes nothing stays silent. The rectangle is included because a parent's growth
// can resize an element whose own values stayed the same.
void RectTransform::NoteIfMoved(const Rect& now) {
    const Placement placement{anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_, now};
    if (placement == noted_) return;
    noted_ = placement;
    NoteLayoutChange();
}

void RectTransform::Relayout() {
    // This element comes first because its children's anchors refer to its rectangle. The full
    // descent then also reaches elements below a rectangle that did not change.
    Apply(true);
    RelayoutChildren(true);
}

void RectTransform::RelayoutChildren(bool everything) {
    GameObject* object = gameObject();
    for (int i = 0; i < object->childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(object->GetChild(i)->transform());
        // A child with a plain transform is passed over together with everything below it.
        if (!child) continue;
        if (everything)
            child->Relayout();
        else
            // A child's own rectangle changes only if its size did; its children then follow.
            child->Apply(false);
    }
}

void RectTransform::Changed() {
    // The local or world position was written directly: the anchored position follows it.
    if (applying_ || !gameObject()) return;
    const Vector2 ref = AnchorReference(parentRect());
    const Vector3 local = localPosition();
    // The inverse of Apply: a reference of -100 and a local x of -70 give an anchored x of 30.
    anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
    // Only the place moved: the rectangle is the one last noted.
    NoteIfMoved(noted_.rect);
}

}  // namespace engine
