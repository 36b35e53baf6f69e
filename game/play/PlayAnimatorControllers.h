#pragma once

#include <string_view>

#include "engine/animation/AnimatorController.h"

namespace game {

// The animations of the play that level pictures and bar slots name.
//
// "HiddenObject", on a hidden object's "AnimationHolder": "Idle" (the default, nothing moves)
// and "ObjectClicked", the find: the picture pops up by a third, settles, then shrinks while it
// fades out, and stays gone.
//
// "HiddenObjectSlot", on a bar slot's root: "Idle" (the default), "HiddenObjectDeparting" (the
// slot shrinks away in exactly the swap's 0.7 s), "HiddenObjectComing" (it grows back with a
// small overshoot) and "HiddenObjectAnagramSolve" (a pulse when the hint solves a scrambled
// name).
class PlayAnimatorControllers {
public:
    static constexpr std::string_view kHiddenObject = "HiddenObject";
    static constexpr std::string_view kHiddenObjectSlot = "HiddenObjectSlot";
    static constexpr std::string_view kIdleState = "Idle";
    static constexpr float kClickedSeconds = 0.85f;
    static constexpr float kDepartingSeconds = 0.7f;
    static constexpr float kComingSeconds = 0.4f;
    static constexpr float kAnagramSolveSeconds = 0.6f;

    static engine::ControllerRef HiddenObject();
    static engine::ControllerRef HiddenObjectSlot();
    // Puts both into the engine's library under their names; calling again changes nothing.
    static void Register();
};

}  // namespace game
