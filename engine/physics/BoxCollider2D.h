#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// A rectangle that point queries, world presses and triggers see: `size` wide and high around
// `offset`, both in the object's local units, placed by the object's transform. Rotation, scale
// and mirrors (negative scale here or on any parent) all apply, so the box covers exactly what
// a sprite of that size at that transform covers.
//
// A collider counts while it is enabled on an object active in the hierarchy: it joins the
// physics the moment it is enabled (AddComponent at run time included) and leaves when it is
// disabled, deactivated or destroyed, closing its trigger contacts with an exit report.
//
// Colliders on UI objects (rect transforms) work the same way: the box lies in the element's
// world space, which under a camera canvas is the scene's own world space.
class BoxCollider2D : public Component {
public:
    ~BoxCollider2D() override;

    // Local units; a negative size is taken as zero.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset) { offset_ = offset; }

    // A trigger reports overlaps (see TriggerHandler2D) and is left out of queries that ask
    // to skip triggers: the flashlight's light is no tap target.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on) { isTrigger_ = on; }

    // Left out of every point query and ray: for a collider that only describes an area, like
    // the background's box that bounds the camera, and must never take a tap. Triggers still
    // see it (handlers filter contacts by tag).
    bool queriesIgnore() const { return queriesIgnore_; }
    void SetQueriesIgnore(bool on) { queriesIgnore_ = on; }

    // Whether the collider takes part in physics now: enabled, on an active object, not yet
    // gone through OnDisable.
    bool isRegistered() const { return registered_; }

    // The four corners in the world, in the order lower left, upper left, upper right, lower
    // right of the local box (a mirror swaps where they land, not the order).
    std::array<Vector2, 4> WorldCorners() const;
    // The axis-aligned world box around the corners; z is the object's world z, with no depth.
    Bounds bounds() const;
    // The object's world z: what "nearer to the camera" compares (smaller is nearer).
    float worldZ() const;

    // Whether a world point lies on the transformed box, edges included. Exact under rotation
    // and mirrors; a box collapsed by a zero size or scale contains nothing.
    bool OverlapPoint(Vector2 worldPoint) const;
    // Whether two colliders' transformed boxes share area (touching edges do not count).
    bool Overlaps(const BoxCollider2D& other) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 size_{1, 1};
    Vector2 offset_{};
    bool isTrigger_ = false;
    bool queriesIgnore_ = false;
    bool registered_ = false;
};

}  // namespace engine
