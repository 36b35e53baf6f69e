#pragma once

#include "game/play/LevelTutorial.h"

namespace game {

// The tutorial overlay of the level scene, made from the tutorial template when a mode's
// tutorial is due. Declared here for the game state and the play; built with the tutorials.
class TutorialManager : public LevelTutorial {
public:
    // Takes the play over from GameplayManager and starts the mode's tutorial.
    void ShowTutorial() override;
    // Hands the play back (points and coins won in the tutorial included), stores the mode's
    // completion key (GlobalVariables::TutorialKey) with 1, sets its flag and saves. The overlay
    // goes at once. A play that ended meanwhile (a Time attack clock runs under the tutorial)
    // is not handed back: it stays over.
    void SkipTutorial();

private:
    bool handedBack_ = false;
};

}  // namespace game
