#pragma once

namespace engine {

class BoxCollider2D;

// Overlap reports for a component on an object whose collider overlaps another collider while
// at least one of the two is a trigger. Every component of both objects implementing this
// hears about it, with the other object's collider as the argument; read its tag to filter
// (`other.gameObject()->CompareTag("MosaicPart")`).
//
// Reports reach disabled components too, so a handler can switch itself on in response and a
// list of what is inside stays right while its keeper is off.
//
// Timing, per pair of colliders: enter on the first frame they overlap, then stay on that frame
// and on every frame after while they still overlap, then exit once, on the frame the overlap
// ends. A collider that is disabled, deactivated or destroyed while overlapping exits at once,
// inside that call; so does every contact of a scene being unloaded, while its objects still
// exist. The pass runs after Update and routines (see TriggerSystem2D).
class TriggerHandler2D {
public:
    virtual ~TriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(BoxCollider2D& /*other*/) {}
    virtual void OnTriggerStay2D(BoxCollider2D& /*other*/) {}
    virtual void OnTriggerExit2D(BoxCollider2D& /*other*/) {}
};

}  // namespace engine
