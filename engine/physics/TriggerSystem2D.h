#pragma once

#include <vector>

namespace engine {

class BoxCollider2D;

// The contacts between colliders where at least one is a trigger, and the pass that reports
// them to TriggerHandler2D components.
//
// The pass runs once a frame in FramePhase::AfterUpdate, after Update, routines and delayed
// calls have moved things, so reports describe where objects stand this frame. It is hooked
// into the running engine when the first collider of that engine is enabled, once per engine.
// Each pass reports exits for pairs that no longer overlap, then enters for new pairs, then a
// stay for every pair in contact, each group in a fixed order (contacts in the order they
// began, new pairs in the order their colliders were enabled).
//
// What counts as a pair: two registered colliders (see BoxCollider2D::isRegistered) on
// different objects, at least one a trigger, whose transformed boxes share area. Layers do not
// filter contacts; handlers filter by tag. The pass runs whatever the time scale.
//
// A handler may enable, disable, move, add or destroy colliders and objects inside a report:
// a pair broken that way gets its exit at once, and no report goes to a collider that is gone.
class TriggerSystem2D {
public:
    // One pass. The engine runs it; tests and tools may call it to report a change at once.
    static void Step();

    static int contactCount();
    static bool InContact(const BoxCollider2D& a, const BoxCollider2D& b);
    // The colliders in contact with this one, in the order the contacts began.
    static std::vector<BoxCollider2D*> ContactsOf(const BoxCollider2D& collider);

private:
    friend class BoxCollider2D;
    static void ColliderEnabled(BoxCollider2D* collider);
    // Reports exits for every contact of a collider that stops counting.
    static void ColliderDisabled(BoxCollider2D* collider);
    // Forgets a collider being freed, with no reports: its object is past its callbacks.
    static void ColliderGone(BoxCollider2D* collider);
};

}  // namespace engine
