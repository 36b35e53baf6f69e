/*
 * Answers point and ray queries by testing each registered collider in turn. A query drops the
 * colliders Admitted refuses, tests the others against their transformed boxes and orders the hits
 * by a Placement computed afresh from the hierarchy. Point queries put the topmost hit first; ray
 * queries put the nearest first and use topmost to break ties. The shared list holds plain
 * pointers and owns none, so a collider has to be unregistered before it is freed.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Canvas.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SortingLayer.h"

namespace engine {
namespace {

std::vector<BoxCollider2D*>& Registry() {
    // Built on first use, so it exists whenever the first collider registers.
    static std::vector<BoxCollider2D*> colliders;
    return colliders;
}

// Where a collider sits in the picture, as far as "which one is on top" goes.
struct Placement {
    float z = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    std::vector<int> objectPath;  // scene's load index, then sibling indices from the root down
    int componentIndex = 0;       // several colliders on one object: the later one on top
};

std::vector<int> ObjectPath(const GameObject* object) {
    std::vector<int> path;
    // Collected from the object upwards, then reversed. Sibling index 1 under a root with index 2
    // in scene 0 is pushed as 1, 2, 0 and becomes {0, 2, 1}.
    for (const GameObject* o = object; o; o = o->parent()) path.push_back(o->GetSiblingIndex());
    int sceneIndex = 0;
    if (Engine* engine = Engine::TryCurrent()) {
        const auto scenes = engine->loadedScenes();
        const auto it = std::find(scenes.begin(), scenes.end(), object->scene());
        // A scene that is not in the loaded list gets -1 and so sorts below the loaded ones.
        sceneIndex = it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
    }
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

Placement PlacementOf(const BoxCollider2D& c) {
    Placement p;
    p.z = c.worldZ();
    const GameObject* object = c.gameObject();
    // A scene renderer takes precedence over a canvas. With neither, the collider keeps order 0 on
    // the Default layer.
    if (const SceneRenderer* r = object->GetComponentInParent<SceneRenderer>()) {
        p.sortingLayer = r->sortingLayerID();
        p.sortingOrder = r->sortingOrder();
    } else {
        p.sortingLayer = SortingLayer::ValueOf("Default");
        if (const Canvas* canvas = object->GetComponentInParent<Canvas>())
            if (const Canvas* sorting = canvas->sortingCanvas()) p.sortingOrder = sorting->sortingOrder();
    }
    p.objectPath = ObjectPath(object);
    const auto& components = object->components();
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i].get() == &c) p.componentIndex = static_cast<int>(i);
    return p;
}

bool Above(const Placement& a, const Placement& b) {
    // The first difference decides, so z 1 is above z 2 whatever their layers. The comparison is
    // exact because a tolerance would make the order inconsistent, which std::stable_sort does not
    // allow.
    if (a.z != b.z) return a.z < b.z;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth-first order is the lexicographic order of the paths (a parent's path is a prefix of
    // its children's), and what comes later is on top.
    if (a.objectPath != b.objectPath) return b.objectPath < a.objectPath;
    return a.componentIndex > b.componentIndex;
}

bool Admitted(const BoxCollider2D& c, uint32_t layerMask, Physics2D::Triggers triggers) {
    if (!c.isRegistered() || c.queriesIgnore()) return false;
    if (triggers == Physics2D::Triggers::Skip && c.isTrigger()) return false;
    const int layer = c.gameObject()->layer();
    // The range test has to come before the shift, which is undefined for a negative count or one
    // of 32 and more. Layer 5 passes when the mask contains 0x20.
    return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u);
}

// Orders hits topmost first; placements are computed once per hit, not once per comparison.
template <class Hit, class ColliderOf>
void SortTopmostFirst(std::vector<Hit>& hits, ColliderOf colliderOf) {
    std::vector<std::pair<Placement, Hit>> keyed;
    keyed.reserve(hits.size());
    for (const Hit& h : hits) keyed.emplace_back(PlacementOf(*colliderOf(h)), h);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return Above(x.first, y.first); });
    for (size_t i = 0; i < hits.size(); ++i) hits[i] = keyed[i].second;
}

// Where a ray first meets the transformed box: the ray is taken into the box's local space,
// where the box is axis-aligned; an affine map keeps the ray's parameter, so the entry
// parameter is the world distance along the unit direction.
bool RayEntry(const BoxCollider2D& c, Vector2 origin, Vector2 unit, float maxDistance, float& entry) {
    const Vector2 size = c.size();
    if (size.x <= 0 || size.y <= 0) return false;
    const Transform::Affine m = c.transform()->LocalToWorld();
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-12f) return false;
    const float ox = origin.x - m.tx, oy = origin.y - m.ty;
    const float lo[2] = {(m.d * ox - m.c * oy) / det, (-m.b * ox + m.a * oy) / det};
    // The direction takes no offset and is not normalised again, or t would stop being world
    // distance. For a size 1 box with scale 2 at x 5 and a ray from 0 along x, the local origin is
    // -2.5 and the direction 0.5, so entry is (-0.5 + 2.5) / 0.5 = 4, the box's world edge.
    const float ld[2] = {(m.d * unit.x - m.c * unit.y) / det, (-m.b * unit.x + m.a * unit.y) / det};
    const float lower[2] = {c.offset().x - size.x / 2, c.offset().y - size.y / 2};
    const float upper[2] = {c.offset().x + size.x / 2, c.offset().y + size.y / 2};
    // Starting at 0 rejects boxes behind the origin and gives entry 0 when the origin is inside.
    float t0 = 0, t1 = maxDistance;
    for (int i = 0; i < 2; ++i) {
        // A ray parallel to this pair of sides never crosses them, so it has to start between
        // them; this also avoids dividing by nearly zero.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < lower[i] || lo[i] > upper[i]) return false;
            continue;
        }
        float ta = (lower[i] - lo[i]) / ld[i], tb = (upper[i] - lo[i]) / ld[i];
        // A ray running towards negative values meets the upper side first.
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        // The ray leaves one pair of sides before it enters the other, or the box starts beyond
        // maxDistance.
        if (t0 > t1) return false;
    }
    entry = t0;
    return true;
}

}  // namespace

void Physics2D::Register(BoxCollider2D* collider) {
    auto& list = Registry();
    // A second entry would make queries report the collider twice.
    if (std::find(list.begin(), list.end(), collider) == list.end()) list.push_back(collider);
}

void Physics2D::Unregister(BoxCollider2D* collider) { std::erase(Registry(), collider); }

// This is the live list: registering or unregistering while looping over it can invalidate the
// iterators.
const std::vector<BoxCollider2D*>& Physics2D::registeredColliders() { return Registry(); }

bool Physics2D::IsAbove(const BoxCollider2D& a, const BoxCollider2D& b) { return Above(PlacementOf(a), PlacementOf(b)); }

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 worldPoint, uint32_t layerMask, Triggers triggers) {
    std::vector<BoxCollider2D*> hits;
    for (BoxCollider2D* c : Registry())
        if (Admitted(*c, layerMask, triggers) && c->OverlapPoint(worldPoint)) hits.push_back(c);
    SortTopmostFirst(hits, [](BoxCollider2D* c) { return c; });
    return hits;
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 worldPoint, uint32_t layerMask, Triggers triggers) {
    BoxCollider2D* top = nullptr;
    for (BoxCollider2D* c : Registry()) {
        if (!Admitted(*c, layerMask, triggers) || !c->OverlapPoint(worldPoint)) continue;
        // Replaced only by a hit strictly above it, so the result matches the front of
        // OverlapPointAll without sorting.
        if (!top || IsAbove(*c, *top)) top = c;
    }
    return top;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                                                Triggers triggers) {
    std::vector<RaycastHit2D> hits;
    const float length = direction.Magnitude();
    // Without a direction or a positive distance this becomes a point query at the origin, which
    // also keeps the division below from meeting a zero length.
    if (length == 0 || distance <= 0) {
        for (BoxCollider2D* c : OverlapPointAll(origin, layerMask, triggers)) hits.push_back({c, origin, 0});
        return hits;
    }
    // Callers may pass any length: (3, 4) becomes (0.6, 0.8), and distance still counts world
    // units.
    const Vector2 unit = direction / length;
    for (BoxCollider2D* c : Registry()) {
        float entry = 0;
        if (Admitted(*c, layerMask, triggers) && RayEntry(*c, origin, unit, distance, entry))
            hits.push_back({c, origin + unit * entry, entry});
    }
    SortTopmostFirst(hits, [](const RaycastHit2D& h) { return h.collider; });
    // Has to follow the topmost sort and be stable, so that hits at equal distance, such as
    // several boxes around the origin at 0, stay topmost first.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                                Triggers triggers) {
    const auto hits = RaycastAll(origin, direction, distance, layerMask, triggers);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace engine
