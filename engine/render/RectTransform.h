#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class Canvas;

// The placement of a UI element inside its parent's rectangle. Anchors are fractions of the
// parent rectangle; the element's corners sit at offsetMin from the lower-left anchor and
// offsetMax from the upper-right one, and anchoredPosition is the pivot's distance from the
// point between the anchors (weighted by the pivot). A canvas is the root rectangle; a parent
// that is not a rect transform counts as an empty rectangle at its origin.
//
// The local position of the Transform is kept equal to the pivot's place in the parent's local
// space (the parent's pivot is its origin), so world positions of UI elements are ordinary
// world positions: they compare with scene objects and convert through the canvas's camera.
// Writing the local or world position moves the anchored position to match.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Pivot as a fraction of the element's own rectangle; the anchored position stays.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);

    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);
    // The size minus the distance between the anchors: the size itself when both anchors meet.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);

    // Lower-left corner relative to the lower-left anchor, upper-right to the upper-right one.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    // The element's rectangle in its own local space: the pivot is the origin.
    Rect rect() const;
    Vector2 size() const;
    // Gives the element this size along one axis, whatever the anchors, keeping the pivot put.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle the anchors refer to, in the parent's local space.
    Rect parentRect() const;

    // Corners in this element's local space and in the world: lower left, upper left, upper
    // right, lower right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // The canvas this element draws on: the nearest one at or above it.
    Canvas* canvas() const;
    // Screen point (pixels, origin bottom left) into this element's local space, through its
    // canvas's camera. False when the element has no canvas or the point cannot be mapped.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Recomputes the local position from the anchored values against the parent's current
    // rectangle, then does the same for every element below. Setters already push their change
    // down as far as it reaches; this is for an element moved under a new parent with
    // worldPositionStays false, and for the canvas's once-a-frame refresh.
    void Relayout();

protected:
    void Changed() override;

private:
    Vector2 AnchorReference(const Rect& parent) const;
    // Writes the local position from the anchored values; pushes the change down to the
    // children when this element's own rectangle changed (size or pivot), since their anchors
    // refer to it. A change of the anchored position alone moves the children with the parent
    // and needs nothing below.
    void Apply(bool rectChanged);
    void RelayoutChildren(bool everything);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    Rect laidOutRect_{};  // own rectangle when the children were last placed against it
    bool applying_ = false;
    // What a layout group last could have seen of this element: a change to it counts as a
    // layout change.
    struct Placement {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect rect;
        bool operator==(const Placement&) const = default;
    };
    Placement noted_{};
    void NoteIfMoved(const Rect& now);
};

}  // namespace engine
