#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class MenuManager;

// The level scene's play controller as the game state sees it. The play's own controller
// (GameplayManager) derives from it and publishes itself in `gameplayManager` as the last step of
// its set-up; the ad bridge and the content manager reach the level through it and through
// LevelControler, never by searching the scene.
//
// What the game state uses: the play's menu manager, the coins of the play, its pause flag, the
// plus-coins animation of a paid video, and the two ways out that the content manager takes once
// the next level's picture is at hand or could not be had.
class LevelPlayController : public engine::Component {
public:
    static constexpr const char* kPlusCoinsState = "+Coins";
    static constexpr float kPlusCoinsDelay = 0.3f;
    static constexpr float kPlusCoinsShown = 2.6f;

    // The play controller of the loaded level scene; none elsewhere (it reads as none once its
    // scene is gone).
    static engine::Ref<LevelPlayController> gameplayManager;

    // The level scene's one menu manager, the same as LevelControler::menuManager.
    engine::Ref<MenuManager> menuManager;
    // Coins the play has earned so far; the results pay them.
    int coinsCollected = 0;
    // Blocks taps, hints and the running bars.
    bool gamePaused = false;

    // "+" and the coins of a watched video over the play for a moment. The routine is started on
    // the ad bridge's persistent object and looks the level's objects up anew at each step, so it
    // never touches a controller that went with its scene.
    virtual engine::Routine ShowPlusCoinsAnimation();
    // The watch-video offer is over (paid or refused): the play it held goes on.
    virtual void UnpauseGameAfterWatchedVideo() { gamePaused = false; }
    // The level to play next is at hand: load the level scene for it.
    virtual void ReplayLevel() = 0;
    // Its content could not be had: back to the main menu.
    virtual void BackToMainMenu() = 0;

    // The standard plus-coins animation of the level scene, for controllers that keep it.
    static engine::Routine PlusCoinsAnimation();
};

}  // namespace game
