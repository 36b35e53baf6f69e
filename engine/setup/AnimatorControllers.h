#pragma once

#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"

namespace engine {

// Controllers that picture data names ("HiddenObject"): the game defines them in C++ at start
// and registers them here, and the picture loader looks them up.
class AnimatorControllers {
public:
    static void Register(std::string name, ControllerRef controller);
    static ControllerRef Find(std::string_view name);
};

}  // namespace engine
