/*
 * Finds states and parameters by exact name with a linear search and returns their indexes, which
 * the animator uses for its own arrays. If a name occurs twice, the first entry is found.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimatorControllerBuilder.h"

namespace engine {

AnimatorControllerBuilder AnimatorController::Build() { return AnimatorControllerBuilder(); }

int AnimatorController::FindState(int layer, std::string_view name) const {
    // An invalid layer gives the same -1 as an unknown name.
    if (layer < 0 || layer >= layerCount()) return -1;
    const auto& states = layers_[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
