#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

class AnimatorControllerBuilder;

enum class ParameterType { Bool, Trigger };

struct ControllerParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool defaultValue = false;  // bools only; a trigger starts unset
};

// A bool parameter equal to `value`, or a trigger that is set.
struct ControllerCondition {
    int parameter = -1;
    bool value = true;
};

struct ControllerTransition {
    int to = -1;
    std::vector<ControllerCondition> conditions;  // all must hold
    // Normalised time of the source state at which the transition may leave. None: it leaves as
    // soon as its conditions hold.
    std::optional<float> exitTime;
    bool usesTrigger = false;
};

struct ControllerState {
    std::string name;
    ClipRef clip;  // none: a state with nothing to play ("Empty")
    std::vector<ControllerTransition> transitions;
};

struct ControllerLayer {
    std::string name;
    std::vector<ControllerState> states;
    int defaultState = -1;
    // Checked before the current state's own transitions.
    std::vector<ControllerTransition> fromAnyState;
};

// What an animator plays: states with clips, parameters and transitions, in layers. Shared by
// every animator that uses it and never changed once built (see AnimatorControllerBuilder).
class AnimatorController {
public:
    static AnimatorControllerBuilder Build();

    const std::vector<ControllerLayer>& layers() const { return layers_; }
    const std::vector<ControllerParameter>& parameters() const { return parameters_; }
    int layerCount() const { return static_cast<int>(layers_.size()); }

    int FindState(int layer, std::string_view name) const;  // -1 when absent
    int FindParameter(std::string_view name) const;         // -1 when absent

private:
    friend class AnimatorControllerBuilder;
    std::vector<ControllerLayer> layers_;
    std::vector<ControllerParameter> parameters_;
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace engine
