#pragma once

#include "engine/core/Math.h"

namespace engine {

// What one press of a pointer has done so far, as the world pointer route records it: enough to
// tell a tap from a drag, a long press or a gesture without looking at the scene.
struct PressRecord {
    Vector2 pressPosition;    // screen pixels where it went down
    double pressTime = 0;     // game seconds when it went down
    float furthest = 0;       // the greatest distance from the press point seen, release included
    bool gesture = false;     // another finger touched the screen while it was down
    bool ended = false;       // it has been released (or cancelled)
    double endTime = 0;       // game seconds of the release
};

// How a press reads under a tap rule. Pending is a press still down that could yet be a tap.
enum class PressKind { Pending, Tap, Drag, LongPress, Gesture };

// A tap is a press released within `maxSeconds` that never strayed further than `maxPixels`
// from where it went down, with no second finger along the way. Whether a press that strays
// exactly `maxPixels` still taps differs between the play (it does) and the puzzle tiles (they
// need to stay strictly closer), hence `edgeIsTap`.
struct TapRule {
    float maxSeconds = 0;
    float maxPixels = 0;
    bool edgeIsTap = true;

    constexpr bool IsDrag(float distance) const { return edgeIsTap ? distance > maxPixels : distance >= maxPixels; }
    constexpr bool IsLong(double heldSeconds) const { return heldSeconds > static_cast<double>(maxSeconds); }

    // A gesture outranks a drag, a drag a long press: what the fingers did says more than how
    // long they took. `now` stands in for the release time of a press still down.
    constexpr PressKind Classify(const PressRecord& press, double now) const {
        if (press.gesture) return PressKind::Gesture;
        if (IsDrag(press.furthest)) return PressKind::Drag;
        if (IsLong((press.ended ? press.endTime : now) - press.pressTime)) return PressKind::LongPress;
        return press.ended ? PressKind::Tap : PressKind::Pending;
    }
};

}  // namespace engine
