#pragma once

#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A scroll view: a content rectangle moved inside a viewport rectangle by dragging, the way
// scroll lists on a phone behave.
//
// - Dragging moves the content 1:1 with the pointer, in the viewport's own units (so through
//   the canvas scale and camera), from the moment the drag passes the event system's threshold.
//   A touch on a moving list stops it at once.
// - On release the content keeps the velocity of the drag's last tenth of a second (content
//   units per second); a finger held still before it lifts gives no fling. It then slows down by `decelerationRate` per second: the speed is
//   multiplied by that much each second, so a fling coasts a distance of velocity / ln(1 / rate)
//   whatever the frame rate. Below 1 unit per second it stops.
// - Elastic movement lets the content go past its bounds with growing resistance while dragged
//   and springs it back (critically damped, `elasticity` seconds) once released; clamped
//   movement stops it at the bounds; unrestricted lets it go anywhere.
// - Content smaller than the viewport rests where its pivot puts it.
// - Motion uses real time, so a list still scrolls while the game clock is frozen.
// - Hits on the content outside the viewport are refused, as its drawing is clipped there.
//
// The bounds are the content's rectangle against the viewport's, both read every frame, so
// code may resize the viewport or the content at any time. The motion runs after the frame's
// updates and the layout groups. The content is expected to be a child of the viewport (the
// viewport defaults to the scroll view's own rectangle).
class ScrollRect : public Component, public DragHandler, public RaycastFilter {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const;
    void SetContent(RectTransform* content) { content_ = content; }
    RectTransform* viewport() const;  // the set viewport, or the scroll view's own rectangle
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    // Seconds the elastic return takes to settle (critically damped).
    float elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // Fraction of the speed kept after one second of coasting.
    float decelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = math::Clamp01(rate); }
    bool clipsHits() const { return clipsHits_; }
    void SetClipsHits(bool on) { clipsHits_ = on; }

    // Content units (the content's anchored position) per second.
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // 0 shows the content's left (bottom) edge, 1 its right (top) edge; outside 0..1 past them.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    // Called with the normalised position whenever the content moved during the frame.
    UiEvent<Vector2>& onValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(const PointerEventData& event) override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;
    bool IsRaycastLocationValid(const GameObject& hit, Vector2 screen) const override;

    // After the layout groups (-500) and size fitters, so the bounds are this frame's.
    int executionOrder() const override { return -400; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // A content and a viewport to move it in (a scroll view on an object without a rect
    // transform and no viewport set has none).
    bool Ready() const;
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    // The view and the content, in the viewport's local space.
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content (moved by delta) must go to be back inside its bounds.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    // Converts a move in the viewport's local space to one in the content's parent space.
    Vector2 ViewportToContentParent(Vector2 delta) const;
    // Records where the content is now and measures the drag's recent velocity from it.
    void SampleDrag();
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(int axis, float value);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    bool clipsHits_ = true;

    Vector2 velocity_;
    bool dragging_ = false;
    int dragPointer_ = 0;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    struct Sample {
        double time;  // real time
        Vector2 position;
    };
    static constexpr double kVelocityWindowSeconds = 0.1;
    std::deque<Sample> samples_;  // the drag's recent content positions, oldest first
    Vector2 previousPosition_;
    bool hasPrevious_ = false;
    UiEvent<Vector2> onValueChanged_;
};

}  // namespace engine
