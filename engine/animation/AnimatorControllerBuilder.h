#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipBuilder.h"

namespace engine {

// Writes a controller in one expression:
//   auto controller = AnimatorController::Build()
//       .Bool("IsOpen").Trigger("Counting")
//       .State("Idle", ClipBuilder(1).Loop().Scale("", {{0, {1, 1, 1}}, {0.5f, {1.1f, 1.1f, 1}}, {1, {1, 1, 1}}}))
//       .State("Open", ClipBuilder(0.54f).Scale("Panel", {{0, {0, 0, 1}}, {0.54f, {1, 1, 1}}}))
//       .State("Counting", ClipBuilder(0.7f).Event(0.7f, "ResetObject"))
//       .Default("Idle")
//       .Transition("Idle", "Open").When("IsOpen", true)
//       .Transition("Open", "Idle").When("IsOpen", false)
//       .AnyTransition("Counting").When("Counting")
//       .Transition("Counting", "Idle").OnExit()
//       .Done();
// States and parameters may be named before or after the transitions that use them; names are
// resolved in Done, which logs an error for each one it cannot resolve (a broken builder) and
// leaves that transition out. Without Default the first state of a layer is its default.
class AnimatorControllerBuilder {
public:
    AnimatorControllerBuilder();

    // Starts another layer; what comes before the first call goes to the base layer (0).
    AnimatorControllerBuilder& Layer(std::string name);
    AnimatorControllerBuilder& State(std::string name);  // plays nothing
    AnimatorControllerBuilder& State(std::string name, ClipRef clip);
    AnimatorControllerBuilder& Default(std::string state);

    AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
    AnimatorControllerBuilder& Trigger(std::string name);

    // Transitions are checked in the order written, those from any state first.
    AnimatorControllerBuilder& Transition(std::string from, std::string to);
    // From whatever state plays. It does not restart the state it leads to unless it waits for
    // a trigger (which is used up, so it cannot repeat by itself).
    AnimatorControllerBuilder& AnyTransition(std::string to);
    // Conditions and exit time of the transition written last.
    AnimatorControllerBuilder& When(std::string boolName, bool value);
    AnimatorControllerBuilder& When(std::string triggerName);
    AnimatorControllerBuilder& OnExit(float normalizedTime = 1);

    ControllerRef Done();

private:
    struct PendingCondition {
        std::string parameter;
        std::optional<bool> value;  // none: a trigger
    };
    struct PendingTransition {
        size_t layer = 0;
        bool fromAny = false;
        std::string from, to;
        std::vector<PendingCondition> conditions;
        std::optional<float> exitTime;
    };
    struct PendingLayer {
        std::string name;
        std::vector<ControllerState> states;
        std::string defaultState;
    };

    PendingTransition* Last(const char* what);

    std::vector<PendingLayer> layers_;
    std::vector<ControllerParameter> parameters_;
    std::vector<PendingTransition> transitions_;
    std::vector<std::string> errors_;
};

}  // namespace engine
