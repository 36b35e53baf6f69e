#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in the world: centre and half sizes.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Vector3 size() const { return extents * 2; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Overlap in x and y only: what a 2D view needs.
    bool Overlaps2D(const Rect& r) const {
        const Vector3 lo = min(), hi = max();
        return hi.x >= r.x && lo.x <= r.xMax() && hi.y >= r.y && lo.y <= r.yMax();
    }
    static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

}  // namespace engine
