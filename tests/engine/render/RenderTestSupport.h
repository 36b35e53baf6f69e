/*
 * Compares engine vectors one component at a time with EXPECT_NEAR, so each component that is off
 * reports its own failure and the calling test still carries on.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace render_tests {

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace render_tests
