/*
 * Moves a content rectangle inside a viewport from pointer drags, and lets it coast or spring once
 * released. The drag handlers write the content's anchored position directly, while LateUpdate
 * samples the drag each frame, runs the free motion after release and reports movement. All the
 * bounds work happens in the viewport's local space: the content's box is compared with the
 * view's, and the correction that comes out drives clamping, rubber resistance and the spring
 * alike. Velocity is the shared state, written by the sampling during a drag and used up by
 * LateUpdate afterwards. The helpers that measure bounds dereference content and viewport
 * unchecked, so Ready() has to hold before they are called.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RectTransform.h"

namespace engine {
namespace {

// Returns a reference, so the per-axis loops can assign to one coordinate through it.
float& On(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float On(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// Resistance of a drag past the bounds: the content follows less and less the further it
// goes, never more than one view size out.
float RubberDelta(float overStretching, float viewSize) {
    // Also keeps the division below away from a zero view size.
    if (viewSize <= 0) return 0;
    // With a view of 100, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5; however
    // large the overshoot, the result stays below 100.
    const float magnitude = (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize;
    return overStretching < 0 ? -magnitude : magnitude;
}

// One coordinate of the critically damped spring (the engine's SmoothDamp, on one axis).
float Spring(float current, float target, float& speed, float smoothTime, float dt) {
    // The scalar travels in x with y and z at zero; the updated speed is copied back so the next
    // frame's step continues from it.
    Vector3 v{speed, 0, 0};
    const Vector3 r = math::SmoothDamp({current, 0, 0}, {target, 0, 0}, v, smoothTime, dt);
    speed = v.x;
    return r.x;
}

// Zero without a running engine, which makes LateUpdate skip its motion step.
float RealDelta() {
    Engine* e = Engine::TryCurrent();
    return e ? e->time().unscaledDeltaTime : 0;
}

}  // namespace

RectTransform* ScrollRect::content() const { return content_.get(); }

// The cast yields null when the object has a plain transform, and Ready() then reports false.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::Ready() const { return content() && viewport(); }

// The first LateUpdate after enabling only records the position, so a move made while disabled
// raises no event.
void ScrollRect::OnEnable() { hasPrevious_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    samples_.clear();
    velocity_ = {};
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const Rect r = viewport()->rect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* c = content();
    RectTransform* viewRect = viewport();
    // Starts inverted, so the first corner replaces both extremes. Taking all the corners through
    // the viewport's inverse transform also covers content that is scaled or rotated relative to
    // it.
    Bounds b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
             {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vector3& corner : c->GetWorldCorners()) {
        const Vector2 p = viewRect->InverseTransformPoint(corner).xy();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // A content smaller than the view is treated as view-sized, placed by its pivot: a short
    // list rests at its top when its pivot is at the top.
    const Bounds view = ViewBounds();
    const Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = On(view.size(), axis) - On(b.size(), axis);
        if (excess <= 0) continue;
        // Widens the box around the pivot. With a view of 100, a content of 40 and a pivot of 1,
        // the excess is 60 and the centre drops by 30, so the top of the widened box coincides
        // with the content's real top.
        const float centre = (On(b.min, axis) + On(b.max, axis)) * 0.5f - excess * (On(pivot, axis) - 0.5f);
        On(b.min, axis) = centre - On(view.size(), axis) * 0.5f;
        On(b.max, axis) = centre + On(view.size(), axis) * 0.5f;
    }
    return b;
}

// The result is the correction, not the overshoot: a content whose left edge lies 10 inside the
// view's gives x = -10. Since ContentBounds is at least view-sized, a gap can be open on only one
// side of an axis, and the else-if loses nothing. Axes that don't scroll stay at zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType_ == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds contentBounds = ContentBounds();
    const Vector2 min = contentBounds.min + delta, max = contentBounds.max + delta;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal_ : vertical_)) continue;
        // Along y the top edge is the one that matters first: a list starts at its top.
        if (axis == 0) {
            if (min.x > view.min.x)
                offset.x = view.min.x - min.x;
            else if (max.x < view.max.x)
                offset.x = view.max.x - max.x;
        } else {
            if (max.y < view.max.y)
                offset.y = view.max.y - max.y;
            else if (min.y > view.min.y)
                offset.y = view.min.y - min.y;
        }
    }
    return offset;
}

Vector2 ScrollRect::ViewportToContentParent(Vector2 delta) const {
    RectTransform* view = viewport();
    Transform* parent = content()->parent();
    if (!parent || parent == view) return delta;
    // Subtracting two transformed points cancels the translation and leaves just the rotation and
    // scale between the two spaces.
    const Vector3 a = parent->InverseTransformPoint(view->TransformPoint({0, 0, 0}));
    const Vector3 b = parent->InverseTransformPoint(view->TransformPoint({delta.x, delta.y, 0}));
    return (b - a).xy();
}

// An axis that doesn't scroll keeps its current coordinate, whatever the caller computed for it.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content();
    const Vector2 now = c->anchoredPosition();
    if (!horizontal_) position.x = now.x;
    if (!vertical_) position.y = now.y;
    if (position != now) c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    // A finger on a coasting list stops it, as on a phone.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
    if (!isActiveAndEnabled() || !Ready() || dragging_) return;
    Vector2 local;
    // Converted before any state changes, so a failed conversion leaves no half-started drag.
    if (!viewport()->ScreenPointToLocalPoint(event.position, local)) return;
    dragging_ = true;
    samples_.clear();
    // The first sample marks where the content stood at the start; with no time span yet it sets
    // the velocity to zero.
    SampleDrag();
    dragPointer_ = event.pointerId;
    pointerStartLocal_ = local;
    contentStartPosition_ = content()->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    if (!dragging_ || event.pointerId != dragPointer_ || !isActiveAndEnabled() || !Ready()) return;
    Vector2 local;
    if (!viewport()->ScreenPointToLocalPoint(event.position, local)) return;
    // Measured from the start of the drag rather than from the last event, so errors and
    // resistance don't build up from one event to the next.
    Vector2 position = contentStartPosition_ + ViewportToContentParent(local - pointerStartLocal_);
    // Past the bounds an elastic content lags behind the pointer; a clamped one stops.
    const Vector2 offset = CalculateOffset(position - content()->anchoredPosition());
    // Puts the content exactly at its bound; the elastic branch then lets part of the overshoot
    // back in. Dragged 100 past the left edge of a 100-wide view, the offset is -100 and the
    // content ends about 35.5 past the bound.
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (On(offset, axis) != 0) On(position, axis) -= RubberDelta(On(offset, axis), On(view.size(), axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& event) {
    if (event.pointerId != dragPointer_ || !dragging_) return;
    // Movement in the release frame itself counts toward the fling; a lift with no movement
    // says nothing new about the speed (the finger left during the frame, not at its end).
    if (content() && (samples_.empty() || samples_.back().position != content()->anchoredPosition())) SampleDrag();
    dragging_ = false;
    samples_.clear();
}

// LateUpdate calls this every frame of a drag, moved or not, so a finger held still fills the
// window with equal positions and the velocity falls to zero.
void ScrollRect::SampleDrag() {
    RectTransform* c = content();
    Engine* e = Engine::TryCurrent();
    if (!c || !e) return;
    const double now = e->time().realtimeSinceStartup;
    // A second call in the same frame updates the last sample, so no two neighbours share a time.
    if (!samples_.empty() && samples_.back().time == now)
        samples_.back().position = c->anchoredPosition();
    else
        samples_.push_back({now, c->anchoredPosition()});
    // Keep one sample at least a window old, as the start of the measured stretch.
    while (samples_.size() > 2 && now - samples_[1].time >= kVelocityWindowSeconds) samples_.pop_front();
    if (!inertia_) {
        velocity_ = {};
        return;
    }
    const Sample& first = samples_.front();
    const double span = now - first.time;
    velocity_ = span > 0 ? (c->anchoredPosition() - first.position) / static_cast<float>(span) : Vector2{};
}

bool ScrollRect::IsRaycastLocationValid(const GameObject& hit, Vector2 screen) const {
    RectTransform* view = viewport();
    // Only descendants of the viewport are clipped; the viewport's own object and anything outside
    // it pass.
    if (!clipsHits_ || !view || &hit == view->gameObject() || !hit.IsChildOf(view->gameObject())) return true;
    return view->ContainsScreenPoint(screen);
}

void ScrollRect::LateUpdate() {
    if (!Ready()) return;
    RectTransform* c = content();
    const float dt = RealDelta();
    const Vector2 before = c->anchoredPosition();
    const Vector2 offset = CalculateOffset({});

    if (dt > 0 && !dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = before;
        for (int axis = 0; axis < 2; ++axis) {
            if (!(axis == 0 ? horizontal_ : vertical_)) {
                On(velocity_, axis) = 0;
                continue;
            }
            float& speed = On(velocity_, axis);
            if (movementType_ == MovementType::Elastic && On(offset, axis) != 0) {
                const float start = On(position, axis);
                // The spring runs in anchored position, with the bound as its target, and starts
                // from the coasting speed, so a fling past the edge turns round smoothly.
                On(position, axis) = Spring(start, start + On(offset, axis), speed, elasticity_, dt);
                if (std::fabs(speed) < 1) speed = 0;
            } else if (inertia_) {
                // The exact distance of a speed decaying as rate^t over this step, so the
                // coasting distance does not depend on the frame rate.
                const float rate = decelerationRate_;
                // The formula below needs a rate strictly between 0 and 1: at 1 the logarithm is
                // zero and the division would be 0 / 0.
                if (rate <= 0) {
                    speed = 0;
                } else if (rate >= 1) {
                    On(position, axis) += speed * dt;
                } else {
                    const float decay = std::pow(rate, dt);
                    // At rate 0.135 a speed of 1000 covers about 432 units in one second and drops
                    // to 135.
                    On(position, axis) += speed * (decay - 1) / std::log(rate);
                    speed *= decay;
                }
                if (std::fabs(speed) < 1) speed = 0;
            } else {
                speed = 0;
            }
        }
        // The content has not moved yet, so the planned step is passed as the delta and cut back
        // to the bound before it is written.
        if (movementType_ == MovementType::Clamped) position += CalculateOffset(position - before);
        SetContentAnchoredPosition(position);
    }

    if (dragging_) SampleDrag();

    const Vector2 after = c->anchoredPosition();
    // Comparing positions catches moves from any source, including code that set the position. A
    // move made by a listener differs from the stored value and is reported next frame.
    if (hasPrevious_ && after != previousPosition_) onValueChanged_.Invoke(normalizedPosition());
    previousPosition_ = after;
    hasPrevious_ = true;
}

float ScrollRect::NormalizedOnAxis(int axis) const {
    if (!Ready()) return 0;
    const Bounds view = ViewBounds();
    const Bounds contentBounds = ContentBounds();
    const float hidden = On(contentBounds.size(), axis) - On(view.size(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is just which end the
    // content lies towards.
    if (hidden <= 0) return On(view.min, axis) > On(contentBounds.min, axis) ? 1.0f : 0.0f;
    // A view of 0..100 over a content of -50..250 hides 200, and 50 / 200 gives 0.25.
    return (On(view.min, axis) - On(contentBounds.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(int axis, float value) {
    if (!Ready()) return;
    RectTransform* c = content();
    const Bounds view = ViewBounds();
    const Bounds contentBounds = ContentBounds();
    const float hidden = On(contentBounds.size(), axis) - On(view.size(), axis);
    const float wantedMin = On(view.min, axis) - value * hidden;
    Vector2 move;
    On(move, axis) = wantedMin - On(contentBounds.min, axis);
    move = ViewportToContentParent(move);
    Vector2 position = c->anchoredPosition();
    On(position, axis) += On(move, axis);
    // Written directly rather than through SetContentAnchoredPosition, so code can place the
    // content even on an axis that doesn't scroll.
    if (position != c->anchoredPosition()) c->SetAnchoredPosition(position);
    On(velocity_, axis) = 0;
}

Vector2 ScrollRect::normalizedPosition() const { return {NormalizedOnAxis(0), NormalizedOnAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedOnAxis(0, position.x);
    SetNormalizedOnAxis(1, position.y);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(0, value); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(1, value); }

}  // namespace engine
