#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// The main menu's controller. Declared here with what the game state relies on; the menu's
// screens, the level launch and the prompts are built with the main menu.
class LevelSelectManager : public engine::Component {
public:
    // The controller of the loaded main menu; set as the last step of its creation and valid only
    // while the main menu is the loaded scene.
    static engine::Ref<LevelSelectManager> levelSelectManager;

    // While false, a press on a level card is ignored; animation events switch it.
    bool canSelectLevel = false;

    // The reset-progress confirm button: the story state emptied, every world's points, stars and
    // object-count difficulties back to their first-start state (in the tables and the keys), the
    // selection back to the first level; coins, settings, tutorials and prompts stay. One save.
    void ResetProgress();
    // The settings' tutorial reset: the ten completion keys deleted (without a save), the flags
    // cleared, and the analytics event "TutorialsResetButtonClicked".
    void ResetAllTutorials();
    // True when at least one mode's tutorial key exists.
    bool CheckIfAtLeastOneTutorialIsPlayed() const;
    // A language button: switches the language, then the tips and reminder texts follow it.
    void ClickedOnLanguage(const std::string& newLanguage);
};

}  // namespace game
