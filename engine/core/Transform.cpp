/*
 * Works out an object's world placement on demand by combining its local values with those of its
 * ancestors, and turns world requests back into local values. Nothing is cached here, so a change
 * to a parent shows in the next read of its children. The world setters end in the local setters,
 * which is how Changed() runs for them too.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Parent first, then child: the child's offset goes through the parent's matrix before the
// parent's offset is added. A child at x 3 under a parent at x 10 with scale 2 lands at 2 * 3 + 10
// = 16. Swapping the arguments gives another result.
Transform::Affine Compose(const Transform::Affine& p, const Transform::Affine& l) {
    Transform::Affine r;
    r.a = p.a * l.a + p.c * l.b;
    r.b = p.b * l.a + p.d * l.b;
    r.c = p.a * l.c + p.c * l.d;
    r.d = p.b * l.c + p.d * l.d;
    r.tx = p.a * l.tx + p.c * l.ty + p.tx;
    r.ty = p.b * l.tx + p.d * l.ty + p.ty;
    r.tz = p.tz + l.tz;
    return r;
}

Transform::Affine Local(Vector3 pos, float degrees, Vector3 scale) {
    // Most objects are not turned: no trigonometry for them, as this runs on every level of
    // every placement asked for.
    const float rad = degrees * math::kDegToRad;
    const float cs = degrees == 0 ? 1.0f : std::cos(rad), sn = degrees == 0 ? 0.0f : std::sin(rad);
    Transform::Affine m;
    // (a, b) is the turned x axis times its scale, (c, d) the y axis. At 90 degrees with scale (2,
    // 3) they are (0, 2) and (-3, 0).
    m.a = cs * scale.x;
    m.b = sn * scale.x;
    m.c = -sn * scale.y;
    m.d = cs * scale.y;
    m.tx = pos.x;
    m.ty = pos.y;
    m.tz = pos.z;
    return m;
}

}  // namespace

Transform::Affine Transform::LocalToWorld() const {
    Affine local = Local(localPosition_, localEuler_.z, localScale_);
    if (Transform* p = parent()) return Compose(p->LocalToWorld(), local);
    return local;
}

Vector3 Transform::TransformPoint(Vector3 v) const {
    const Affine m = LocalToWorld();
    return {m.a * v.x + m.c * v.y + m.tx, m.b * v.x + m.d * v.y + m.ty, v.z + m.tz};
}

Vector3 Transform::InverseTransformPoint(Vector3 w) const {
    const Affine m = LocalToWorld();
    const float det = m.a * m.d - m.b * m.c;
    // A zero scale leaves no inverse, so x and y fall back to the local origin rather than divide
    // by nearly zero.
    if (std::fabs(det) < 1e-12f) return {0, 0, w.z - m.tz};
    const float x = w.x - m.tx, y = w.y - m.ty;
    return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det, w.z - m.tz};
}

Vector3 Transform::position() const {
    const Affine m = LocalToWorld();
    return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vector3 world) {
    if (Transform* p = parent())
        SetLocalPosition(p->InverseTransformPoint(world));
    else
        SetLocalPosition(world);
}

float Transform::rotation() const {
    // Sums the angles without wrapping: 350 under a parent at 20 gives 370.
    float r = localEuler_.z;
    for (Transform* p = parent(); p; p = p->parent()) r += p->localEuler_.z;
    return r;
}

void Transform::SetRotation(float degrees) {
    float parentRotation = 0;
    if (Transform* p = parent()) parentRotation = p->rotation();
    SetLocalRotation(degrees - parentRotation);
}

Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation between the levels, so it is only approximate
    // under a turned, unevenly scaled parent.
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
        s.z *= p->localScale_.z;
    }
    return s;
}

void Transform::Translate(Vector3 delta) {
    const Affine m = LocalToWorld();
    // Direction only: the object's axes, including a mirror's sign, but not its size.
    const float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    // Dividing by the length keeps the sign: scale x of -2 gives ax = -1, so a positive delta.x
    // moves left by its full amount. A collapsed axis falls back to the unturned one.
    const float ax = sx > 0 ? m.a / sx : 1, bx = sx > 0 ? m.b / sx : 0;
    const float cy = sy > 0 ? m.c / sy : 0, dy = sy > 0 ? m.d / sy : 1;
    Vector3 world = position();
    world.x += ax * delta.x + cy * delta.y;
    world.y += bx * delta.x + dy * delta.y;
    world.z += delta.z;
    SetPosition(world);
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject()->SetParent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return gameObject()->childCount(); }

Transform* Transform::GetChild(int index) const {
    GameObject* child = gameObject()->GetChild(index);
    return child ? child->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = gameObject()->Find(path);
    return found ? found->transform() : nullptr;
}

}  // namespace engine
