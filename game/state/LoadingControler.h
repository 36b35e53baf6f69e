#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Text.h"

namespace game {

// What a loading curtain shows of the level to come: the mode's icon (a copy of the mode's
// template in GlobalVariables::globalVariables->listOfGameplayIcons) and the mode's name. It sits
// on the main menu's curtain, the level scene's curtain and the loading screen.
class LoadingControler : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kIconFirstState = "First";

    // Parent of the mode icon; it holds the one icon made last.
    engine::Ref<engine::Transform> gameplayIconHolder;
    // The mode's name; upper-cased when the label is tagged "UpperCase".
    engine::Ref<engine::Text> gameplayTypeText;

    // The icon and name of GlobalVariables::state.selection.gameMode; a mode outside 0..10 leaves the holder
    // empty and the name as it was.
    void SetGameplayIconAndText();
    // Plays "First" on the icon's own animator (the first child of the icon).
    void IconPlayFirst();
    // The level's start curtain leaves the icon as it is.
    void IconPlayIdle() {}

    // The mode's name in the selected language; "" outside 0..10.
    static std::string ModeName(int mode);
};

}  // namespace game
