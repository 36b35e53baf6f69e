/*
 * Collects layers, states, parameters and transitions as plain records while the calls are
 * chained, then turns them into one shared controller in Done. State and Default act on the layer
 * added last, When and OnExit on the transition added last, so the order of calls decides what
 * they attach to. Transitions hold names and a layer index until Done resolves them against the
 * finished layers. Mistakes gather in a list and are logged together at the end, and a controller
 * comes back even then.
 */
#include "engine/animation/AnimatorControllerBuilder.h"

#include "engine/core/Log.h"

namespace engine {

// The base layer exists from the start, so layers_.back() and layers_.size() - 1 are valid from
// the first call on.
AnimatorControllerBuilder::AnimatorControllerBuilder() { layers_.push_back({"Base Layer", {}, {}}); }

AnimatorControllerBuilder& AnimatorControllerBuilder::Layer(std::string name) {
    layers_.push_back({std::move(name), {}, {}});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name) { return State(std::move(name), nullptr); }

AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name, ClipRef clip) {
    auto& states = layers_.back().states;
    // Looks only in the current layer, so two layers may use the same state name. A duplicate is
    // reported but still added.
    for (const auto& s : states)
        if (s.name == name) errors_.push_back("state '" + name + "' is written twice");
    states.push_back({std::move(name), std::move(clip), {}});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Default(std::string state) {
    // Stored unchecked, because the state may be written later. A second call for the same layer
    // replaces the first.
    layers_.back().defaultState = std::move(state);
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool defaultValue) {
    parameters_.push_back({std::move(name), ParameterType::Bool, defaultValue});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
    parameters_.push_back({std::move(name), ParameterType::Trigger, false});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(std::string from, std::string to) {
    PendingTransition t;
    // An index stays valid while layers_ grows, which a pointer would not. Done fills the
    // controller's layers in the same order, so after one Layer call the index 1 means the same
    // layer there.
    t.layer = layers_.size() - 1;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions_.push_back(std::move(t));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::AnyTransition(std::string to) {
    PendingTransition t;
    t.layer = layers_.size() - 1;
    t.fromAny = true;
    t.to = std::move(to);
    transitions_.push_back(std::move(t));
    return *this;
}

// The pointer leads into transitions_ and holds only until the next transition is added, so
// callers use it at once. Null means the mistake is already noted and the call has nothing to
// change.
AnimatorControllerBuilder::PendingTransition* AnimatorControllerBuilder::Last(const char* what) {
    if (transitions_.empty()) {
        errors_.push_back(std::string(what) + " written before any transition");
        return nullptr;
    }
    return &transitions_.back();
}

AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string boolName, bool value) {
    if (PendingTransition* t = Last("a condition")) t->conditions.push_back({std::move(boolName), value});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::When(std::string triggerName) {
    // The empty value tells Done that nothing was given to compare with, which it accepts for a
    // trigger and refuses for a bool.
    if (PendingTransition* t = Last("a condition")) t->conditions.push_back({std::move(triggerName), std::nullopt});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::OnExit(float normalizedTime) {
    // A negative time becomes 0, so -0.5 means 0, while values above 1 pass unchanged.
    if (PendingTransition* t = Last("an exit time")) t->exitTime = normalizedTime < 0 ? 0 : normalizedTime;
    return *this;
}

ControllerRef AnimatorControllerBuilder::Done() {
    auto controller = std::make_shared<AnimatorController>();
    // Works on a copy, so a second Done does not repeat the errors found by the first.
    std::vector<std::string> errors = errors_;
    // Compares each parameter with those before it, so a pair is reported once. Bools and triggers
    // share one set of names.
    for (size_t i = 0; i < parameters_.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (parameters_[i].name == parameters_[j].name)
                errors.push_back("parameter '" + parameters_[i].name + "' is written twice");
    controller->parameters_ = parameters_;

    for (const PendingLayer& pending : layers_) {
        ControllerLayer layer;
        layer.name = pending.name;
        layer.states = pending.states;
        if (!layer.states.empty()) layer.defaultState = 0;
        if (!pending.defaultState.empty()) {
            int found = -1;
            for (size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == pending.defaultState) found = static_cast<int>(i);
            // An unknown name leaves the first state, set above, as the default.
            if (found < 0)
                errors.push_back("default state '" + pending.defaultState + "' of layer '" + layer.name +
                                 "' does not exist");
            else
                layer.defaultState = found;
        }
        controller->layers_.push_back(std::move(layer));
    }

    // Runs after the loop above because states are looked up in the controller's own layers. No
    // layer is added from here on, so the reference to one stays valid.
    for (const PendingTransition& pending : transitions_) {
        ControllerLayer& layer = controller->layers_[pending.layer];
        const int layerIndex = static_cast<int>(pending.layer);
        const std::string label = (pending.fromAny ? std::string("any state") : "'" + pending.from + "'") + " -> '" +
                                  pending.to + "'";
        ControllerTransition t;
        t.to = controller->FindState(layerIndex, pending.to);
        const int from = pending.fromAny ? -1 : controller->FindState(layerIndex, pending.from);
        bool ok = t.to >= 0 && (pending.fromAny || from >= 0);
        if (!ok) errors.push_back("transition " + label + " names a state that does not exist");
        // Conditions are checked even when a state is missing, so one run reports all the mistakes
        // of a transition.
        for (const PendingCondition& c : pending.conditions) {
            const int p = controller->FindParameter(c.parameter);
            if (p < 0) {
                errors.push_back("transition " + label + " waits for parameter '" + c.parameter + "' that does not exist");
                ok = false;
                continue;
            }
            const ControllerParameter& param = controller->parameters_[static_cast<size_t>(p)];
            // !c.value asks whether a value was given, not whether it is false: When("IsOpen",
            // false) passes here. The comparison with false below is true only for a value that is
            // present and false, so a trigger without a value passes and is stored as true.
            if (param.type == ParameterType::Bool && !c.value) {
                errors.push_back("transition " + label + ": bool '" + c.parameter + "' needs a value to compare");
                ok = false;
            } else if (param.type == ParameterType::Trigger && c.value == false) {
                errors.push_back("transition " + label + ": trigger '" + c.parameter + "' can only be waited for");
                ok = false;
            }
            t.conditions.push_back({p, c.value.value_or(true)});
            t.usesTrigger = t.usesTrigger || param.type == ParameterType::Trigger;
        }
        t.exitTime = pending.exitTime;
        // A transition with any mistake is left out whole; without one of its conditions it could
        // fire too early.
        if (!ok) continue;
        if (pending.fromAny)
            layer.fromAnyState.push_back(std::move(t));
        else
            layer.states[static_cast<size_t>(from)].transitions.push_back(std::move(t));
    }

    for (const auto& e : errors) Log::Error("Animator controller: " + e);
    return controller;
}

}  // namespace engine
