#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/TriggerSystem2D.h"

namespace engine {
namespace {

// Below this the transform has collapsed the box to a line or a point: nothing can be inside.
constexpr float kDegenerateDeterminant = 1e-12f;

Vector2 Apply(const Transform::Affine& m, Vector2 p) { return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty}; }

struct Interval {
    float lo, hi;
};

Interval Project(const std::array<Vector2, 4>& quad, Vector2 axis) {
    Interval r{quad[0].x * axis.x + quad[0].y * axis.y, quad[0].x * axis.x + quad[0].y * axis.y};
    for (size_t i = 1; i < quad.size(); ++i) {
        const float v = quad[i].x * axis.x + quad[i].y * axis.y;
        r.lo = std::min(r.lo, v);
        r.hi = std::max(r.hi, v);
    }
    return r;
}

float Area(const std::array<Vector2, 4>& q) {
    const Vector2 e0 = q[1] - q[0], e1 = q[3] - q[0];
    return std::fabs(e0.x * e1.y - e0.y * e1.x);
}

// Separating axes of a placed box: the normals of its two edge directions. A transformed box is
// a parallelogram, so the other two edges add nothing.
bool SeparatedAlongEdgesOf(const std::array<Vector2, 4>& a, const std::array<Vector2, 4>& b) {
    const Vector2 edges[2] = {a[1] - a[0], a[3] - a[0]};
    for (Vector2 e : edges) {
        const Vector2 axis{-e.y, e.x};
        const Interval pa = Project(a, axis), pb = Project(b, axis);
        if (pa.hi <= pb.lo || pb.hi <= pa.lo) return true;
    }
    return false;
}

}  // namespace

BoxCollider2D::~BoxCollider2D() {
    // Normally OnDisable has already left; this covers teardown paths that skip it.
    if (registered_) {
        registered_ = false;
        Physics2D::Unregister(this);
    }
    TriggerSystem2D::ColliderGone(this);
}

void BoxCollider2D::SetSize(Vector2 size) { size_ = {std::max(0.0f, size.x), std::max(0.0f, size.y)}; }

void BoxCollider2D::OnEnable() {
    if (registered_) return;
    registered_ = true;
    Physics2D::Register(this);
    TriggerSystem2D::ColliderEnabled(this);
}

void BoxCollider2D::OnDisable() {
    if (!registered_) return;
    // Out of the queries first, so exit handlers asking about the world no longer see it.
    registered_ = false;
    Physics2D::Unregister(this);
    TriggerSystem2D::ColliderDisabled(this);
}

std::array<Vector2, 4> BoxCollider2D::WorldCorners() const {
    const Transform::Affine m = transform()->LocalToWorld();
    const Vector2 h = size_ * 0.5f;
    return {Apply(m, {offset_.x - h.x, offset_.y - h.y}), Apply(m, {offset_.x - h.x, offset_.y + h.y}),
            Apply(m, {offset_.x + h.x, offset_.y + h.y}), Apply(m, {offset_.x + h.x, offset_.y - h.y})};
}

Bounds BoxCollider2D::bounds() const {
    const auto corners = WorldCorners();
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    const float z = worldZ();
    return Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
}

float BoxCollider2D::worldZ() const { return transform()->LocalToWorld().tz; }

bool BoxCollider2D::OverlapPoint(Vector2 p) const {
    const Transform::Affine m = transform()->LocalToWorld();
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < kDegenerateDeterminant || size_.x <= 0 || size_.y <= 0) return false;
    // Back into local space, where the box is axis-aligned whatever the rotation or mirror.
    const float x = p.x - m.tx, y = p.y - m.ty;
    const Vector2 local{(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
    const Vector2 h = size_ * 0.5f;
    // A hair of slack so that a point on an edge stays on it after the round trip.
    const float sx = h.x * 1e-5f + 1e-6f, sy = h.y * 1e-5f + 1e-6f;
    return std::fabs(local.x - offset_.x) <= h.x + sx && std::fabs(local.y - offset_.y) <= h.y + sy;
}

bool BoxCollider2D::Overlaps(const BoxCollider2D& other) const {
    const auto a = WorldCorners(), b = other.WorldCorners();
    // A box with no area has no inside to share (and would leave the test without axes).
    if (Area(a) <= 0 || Area(b) <= 0) return false;
    return !SeparatedAlongEdgesOf(a, b) && !SeparatedAlongEdgesOf(b, a);
}

}  // namespace engine
