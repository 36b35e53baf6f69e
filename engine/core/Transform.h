#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Placement of an object: local position, rotation about the view axis (degrees, as 2D pictures
// need) and scale. A negative scale mirrors the object and everything below it.
class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; Changed(); }
    Vector3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; Changed(); }
    float localRotation() const { return localEuler_.z; }
    void SetLocalRotation(float degrees) { localEuler_.z = degrees; Changed(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; Changed(); }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;  // world rotation about the view axis, degrees
    void SetRotation(float degrees);
    Vector3 lossyScale() const;

    // Moves along the object's own axes (rotation and scale sign applied), as a walk forward.
    void Translate(Vector3 delta);

    // Point conversions between this object's local space and the world.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Finds below this object by relative slash path; inactive objects are seen too.
    Transform* Find(std::string_view path) const;

    struct Affine {  // world = m * local + t, with z added separately
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    };
    Affine LocalToWorld() const;

protected:
    // Rect transforms recompute their own placement before reading the local values.
    virtual void Changed() {}

private:
    Vector3 localPosition_{};
    Vector3 localEuler_{};
    Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
