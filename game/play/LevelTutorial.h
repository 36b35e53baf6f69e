#pragma once

#include "engine/core/Component.h"

namespace game {

// A mode's tutorial as the level play sees it: the overlay on the play's tutorial object
// (GameplayManager::tutorialObject). The tutorials (TutorialManager) derive from it.
class LevelTutorial : public engine::Component {
public:
    // Takes the play over and starts the mode's tutorial; the tutorial starts the play when it
    // hands it back.
    virtual void ShowTutorial() = 0;
};

}  // namespace game
