/*
 * Builds in code the two animator controllers of the play, one for hidden objects and one for bar
 * slots, and hands them to the engine's library by name. Each is assembled on first request and
 * shared from then on, so registering again passes the same controllers. Clip lengths come from
 * the header's constants, which also time the last key of each curve, so a changed length
 * stretches only the final stretch of the motion.
 */
#include "game/play/PlayAnimatorControllers.h"

#include <string>

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/animation/ClipBuilder.h"
#include "engine/setup/AnimatorControllers.h"
#include "game/play/HiddenObjectInterface.h"
#include "game/play/ObjectProperties.h"

namespace game {
namespace {

// Depth stays at 1, so a scale of 0 flattens the picture only in its own plane.
engine::Vector3 Even(float s) { return {s, s, 1}; }

// The sprite's path below the animation holder.
constexpr std::string_view kSprite = "ObjectSprite";

}  // namespace

engine::ControllerRef PlayAnimatorControllers::HiddenObject() {
    static const engine::ControllerRef controller = [] {
        const float end = kClickedSeconds;
        engine::ClipBuilder clicked(end);
        // Scale peaks at 1.32 after 0.12 s and eases to 1.18 at 0.3 s. Alpha holds at 1 until that
        // same moment, so the fade runs only during the final shrink, and the picture is invisible
        // at 0.85 s although its scale is still 0.35.
        clicked.Scale(kSprite, {{0, Even(1)}, {0.12f, Even(1.32f)}, {0.3f, Even(1.18f)}, {end, Even(0.35f)}})
            .Alpha(kSprite, engine::animated::kSpriteRenderer, {{0, 1}, {0.3f, 1}, {end, 0}});
        return engine::AnimatorController::Build()
            .State(std::string(kIdleState))
            .State(std::string(ObjectProperties::kClickedState), clicked)
            .Default(std::string(kIdleState))
            .Done();
    }();
    return controller;
}

engine::ControllerRef PlayAnimatorControllers::HiddenObjectSlot() {
    static const engine::ControllerRef controller = [] {
        engine::ClipBuilder departing(kDepartingSeconds);
        departing.Scale("", {{0, Even(1)}, {0.15f, Even(1.08f)}, {kDepartingSeconds, Even(0)}});
        engine::ClipBuilder coming(kComingSeconds);
        // Starts from the zero scale at which the departing clip ends, so a slot that plays one
        // after the other does not jump in size.
        coming.Scale("", {{0, Even(0)}, {0.25f, Even(1.1f)}, {kComingSeconds, Even(1)}});
        engine::ClipBuilder solve(kAnagramSolveSeconds);
        // Begins and ends at full scale, so the pulse leaves the slot at its resting size.
        solve.Scale("", {{0, Even(1)}, {0.2f, Even(1.25f)}, {0.4f, Even(0.95f)}, {kAnagramSolveSeconds, Even(1)}});
        return engine::AnimatorController::Build()
            .State(std::string(kIdleState))
            .State(std::string(HiddenObjectInterface::kDepartingState), departing)
            .State(std::string(HiddenObjectInterface::kComingState), coming)
            .State(std::string(HiddenObjectInterface::kAnagramSolveState), solve)
            .Default(std::string(kIdleState))
            .Done();
    }();
    return controller;
}

void PlayAnimatorControllers::Register() {
    engine::AnimatorControllers::Register(std::string(kHiddenObject), HiddenObject());
    engine::AnimatorControllers::Register(std::string(kHiddenObjectSlot), HiddenObjectSlot());
}

}  // namespace game
