/*
 * Checks the seeded random generator and the smoothing helpers on plain values, with no engine or
 * world. Range checks run over many draws, and motion checks compare each step with the one
 * before.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(RandomTest, RangesStayInsideTheirEndsAndReachThem) {
    Random r(42);
    bool sawLo = false, sawHi = false;
    // With a fixed seed the result repeats on each run, and 2000 draws over four values leave
    // ample room to hit both ends.
    for (int i = 0; i < 2000; ++i) {
        const int v = r.RangeInclusive(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 4);
        sawLo |= v == 1;
        sawHi |= v == 4;
        const int b = r.Below(3);
        ASSERT_GE(b, 0);
        ASSERT_LE(b, 2);
        const float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLo && sawHi);
    // Empty ranges are allowed: a bound of 0 gives 0, and equal ends give that value.
    EXPECT_EQ(r.Below(0), 0);
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(RandomTest, TheSameSeedRepeatsTheSameDraws) {
    Random a(7), b(7);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.Below(1000), b.Below(1000));
}

TEST(MathTest, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
    Vector3 pos{0, 0, 0}, vel{};
    const Vector3 target{10, -4, 0};
    float lastDistance = 1e9f;
    for (int i = 0; i < 300; ++i) {
        // `vel` carries the motion from one call to the next, so it has to be the same variable
        // throughout.
        pos = math::SmoothDamp(pos, target, vel, 0.3f, 1.0f / 60.0f);
        const float d = Vector3::Distance(pos, target);
        // The distance may not grow from step to step; the small slack covers float rounding.
        ASSERT_LE(d, lastDistance + 1e-5f);
        lastDistance = d;
    }
    EXPECT_LT(lastDistance, 1e-3f);
}

TEST(MathTest, LerpClampsAndMoveTowardsStopsAtTheTarget) {
    EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(math::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(math::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
    EXPECT_EQ(math::MoveTowards(Vector2{0, 0}, Vector2{3, 4}, 10), (Vector2{3, 4}));
    // The target is 5 away, so a step of 1 covers a fifth of (3, 4), which is (0.6, 0.8).
    const Vector2 step = math::MoveTowards(Vector2{0, 0}, Vector2{3, 4}, 1);
    EXPECT_NEAR(step.x, 0.6f, 1e-5f);
    EXPECT_NEAR(step.y, 0.8f, 1e-5f);
}
