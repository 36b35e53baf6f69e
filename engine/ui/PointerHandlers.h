#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

// The pointer events a component can take. Any component may implement any of these; the event
// system finds the receiver by starting at the topmost UI object under the pointer and walking
// up the hierarchy to the first object with an enabled component implementing the event's
// interface, and then calls every such component of that object.
//
// Each is its own interface so that a component takes only what it handles: a hold-to-choose
// answer wants down and up, a mosaic tile the drag, a button the click.

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

// Reaches the object that took the press, wherever the pointer is when it is released (or
// earlier, when a drag elsewhere takes the press over).
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};

// A press and release on the same element with no drag past the threshold in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

// Drags. OnInitializePotentialDrag arrives with the press, before anything moved, so a scroll
// view can stop its inertia the moment a finger touches it. OnBeginDrag comes once the pointer
// has moved past the drag threshold, then OnDrag on every frame it moves, then OnEndDrag on the
// release.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& /*event*/) {}
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

}  // namespace engine
