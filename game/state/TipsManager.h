#pragma once

#include "engine/core/Component.h"

namespace game {

// The loading screen's tips in the selected language. It sits on the blackboard's object
// (GlobalVariables::globalVariables), where the loading scene and the language switch reach it;
// the tips themselves are built with the loading scene.
class TipsManager : public engine::Component {
public:
    // Loads the tips of LanguageManager::selectedLanguage; called again after a language change.
    void ParseTips();
};

}  // namespace game
