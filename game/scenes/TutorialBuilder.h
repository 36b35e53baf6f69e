#pragma once

#include "engine/core/Engine.h"

namespace game {

// The tutorial overlay the level makes when a mode's tutorial is due: the speech pop-up with its
// typed text and its continue and skip buttons, the highlight mask (a hole with four covers that
// take the presses around it) and the tap and pinch hands.
class TutorialBuilder {
public:
    static constexpr float kHoleSize = 300;
    static engine::TemplateRef Template();
};

}  // namespace game
