#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// The main menu's controller as the game state sees it. The menu's own controller
// (LevelSelectManager) derives from it and publishes itself in `levelSelectManager` as the last
// step of its creation; the ad bridge, the content manager and the animation events reach the
// menu through it and through LevelSelectControler, never by searching the scene.
class MainMenuController : public engine::Component {
public:
    // The controller of the loaded main menu; none elsewhere (it reads as none once its scene is
    // gone). LevelSelectManager reads and sets this one slot with its own type.
    static engine::Ref<MainMenuController> levelSelectManager;

    // While false, a press on a level card is ignored; animation events switch it.
    bool canSelectLevel = false;

    // The menu's curtain, then after 2 s of game time the loading scene; the caller starts it on
    // its own (persistent) object.
    virtual engine::Routine LoadLevelAfterDelay(float delay) = 0;
    // "+" and the coins of a watched video over the menu for a moment; the caller starts it on
    // its own object.
    virtual engine::Routine ShowPlusCoinsAnimation() = 0;
    // Asks the level list's native-ad cell for a new ad.
    virtual void ShowCurrentLevelNativeAd() = 0;
};

}  // namespace game
