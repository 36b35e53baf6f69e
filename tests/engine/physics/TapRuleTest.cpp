/*
 * Checks how TapRule sorts a press record into tap, drag, long press, gesture or pending, with no
 * engine running. Each table row is turned by Record into a PressRecord, which Classify then
 * judges together with a current time. The rows pin the limits, which kind wins when several fit,
 * and the answers given while the press is still down.
 */
#include <gtest/gtest.h>

#include "engine/physics/TapRule.h"

using namespace engine;

namespace {

struct RuleCase {
    const char* name;
    float furthest;   // pixels the press strayed at most
    double held;      // seconds from press to release (or to now, when still down)
    bool gesture;     // a second finger came
    bool ended;
    PressKind expected;
};

PressRecord Record(const RuleCase& c) {
    PressRecord r;
    r.pressPosition = {500, 300};
    r.pressTime = 10;
    r.furthest = c.furthest;
    r.gesture = c.gesture;
    r.ended = c.ended;
    // A press still down has no end yet, so its length can come only from the time passed to
    // Classify. A released one held for 0.05 s runs from 10 to 10.05.
    r.endTime = c.ended ? r.pressTime + c.held : 0;
    return r;
}

TEST(TapRuleTest, PressesReadAsTapsDragsLongPressesAndGestures) {
    // As a double, 0.4f is about 0.400000006, slightly above 0.4, so the row held for exactly 0.4
    // s stays on the tap side.
    constexpr TapRule rule{0.4f, 120, true};
    const RuleCase cases[] = {
        {"quick and still", 0, 0.05, false, true, PressKind::Tap},
        {"in one frame", 0, 0, false, true, PressKind::Tap},
        {"wobbling a little", 60, 0.3, false, true, PressKind::Tap},
        {"exactly the distance", 120, 0.1, false, true, PressKind::Tap},
        {"just past the distance", 120.5f, 0.1, false, true, PressKind::Drag},
        {"a long drag", 400, 2, false, true, PressKind::Drag},
        {"exactly the time", 0, 0.4, false, true, PressKind::Tap},
        {"held too long", 0, 0.45, false, true, PressKind::LongPress},
        {"a pinch", 0, 0.1, true, true, PressKind::Gesture},
        {"a pinch that also dragged", 300, 1, true, true, PressKind::Gesture},
        {"still down, early", 10, 0.1, false, false, PressKind::Pending},
        {"still down, already dragged", 200, 0.1, false, false, PressKind::Drag},
        {"still down, already long", 0, 0.5, false, false, PressKind::LongPress},
        {"still down, a second finger", 0, 0.1, true, false, PressKind::Gesture},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PressRecord r = Record(c);
        EXPECT_EQ(rule.Classify(r, r.pressTime + c.held), c.expected);
    }
}

TEST(TapRuleTest, AReleasedPressKeepsItsKindHoweverLateItIsAsked) {
    constexpr TapRule rule{0.4f, 120, true};
    const PressRecord r = Record({"", 0, 0.1, false, true, PressKind::Tap});
    // Released at 10.1 but asked at 70: counting up to the question would give 60 s and a long
    // press, counting to the release gives 0.1 s.
    EXPECT_EQ(rule.Classify(r, r.pressTime + 60), PressKind::Tap);
}

TEST(TapRuleTest, TheEdgeOfTheDistanceTapsOnlyWhereTheRuleSaysSo) {
    constexpr TapRule inclusive{0.3f, 30, true}, strict{0.3f, 30, false};
    const struct {
        float distance;
        // The two rules differ only at 30 itself, where the flag decides.
        bool inclusiveDrag, strictDrag;
    } cases[] = {{29.9f, false, false}, {30, false, true}, {30.1f, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(inclusive.IsDrag(c.distance), c.inclusiveDrag);
        EXPECT_EQ(strict.IsDrag(c.distance), c.strictDrag);
    }
}

}  // namespace
