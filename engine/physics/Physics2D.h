#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class BoxCollider2D;

// Queries over the colliders that count now (enabled, on active objects), in world units.
//
// Order of everything a point query returns, topmost first, the way the player sees the picture:
//  1. nearer to the camera first. The game's cameras look along +z, so a smaller world z is
//     nearer: hidden objects at z 0 come before the background at z 10;
//  2. then the higher sorting: sorting layer, then order inside it, taken from the scene
//     renderer (sprite renderer, particle system) on the collider's object or, when it has
//     none, on the nearest parent that has one, enabled or not. A UI object with no renderer
//     takes its canvas's sorting order in the Default layer; anything else sorts as Default 0;
//  3. then hierarchy order: later in depth-first order is drawn on top and so comes first
//     (a child before its parent, a later sibling before an earlier one, the active scene's
//     objects before the persistent scene's).
//
// Colliders marked queriesIgnore never appear; triggers appear unless the query skips them.
// The point's own z plays no part: the query looks straight down the view axis.
class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    enum class Triggers { Include, Skip };

    // Every collider containing the point (edges included), topmost first. Bit n of the mask
    // admits colliders on objects of layer n. The game's tap query skips triggers.
    static std::vector<BoxCollider2D*> OverlapPointAll(Vector2 worldPoint, uint32_t layerMask = kAllLayers,
                                                       Triggers triggers = Triggers::Include);
    // The topmost of them, or none.
    static BoxCollider2D* OverlapPoint(Vector2 worldPoint, uint32_t layerMask = kAllLayers,
                                       Triggers triggers = Triggers::Include);

    // Colliders a ray from origin meets within distance, nearest along the ray first, ties in
    // the point-query order. A zero direction or a zero distance is a point query at origin:
    // every hit has distance 0 and the query's order.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction = {},
                                                float distance = std::numeric_limits<float>::infinity(),
                                                uint32_t layerMask = kAllLayers, Triggers triggers = Triggers::Include);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction = {},
                                float distance = std::numeric_limits<float>::infinity(),
                                uint32_t layerMask = kAllLayers, Triggers triggers = Triggers::Include);

    // The query order itself: whether a lies above b (comes first).
    static bool IsAbove(const BoxCollider2D& a, const BoxCollider2D& b);

    // The colliders that count now, in the order they were enabled.
    static const std::vector<BoxCollider2D*>& registeredColliders();

private:
    friend class BoxCollider2D;
    static void Register(BoxCollider2D* collider);
    static void Unregister(BoxCollider2D* collider);
};

}  // namespace engine
