#pragma once

#include "engine/core/Scene.h"

namespace game {

// The scene "MainMenu" (build index 1): the start screen, the level map with its worlds strip and
// one levels strip per world, the settings, the language choice, the pop-ups, the coin counter,
// the curtain, and the registry LevelSelectControler that names them all. The map's cards are
// laid out from the level tables; filling them, the strips' snapping and the menu's controller
// come with the main menu.
class MainMenuSceneBuilder {
public:
    static constexpr const char* kName = "MainMenu";
    // Distance between the centres of neighbouring cards on the strips.
    static constexpr float kWorldSpacing = 600;
    static constexpr float kLevelSpacing = 400;
    // The map's cards sort their own canvases at 1 to 4 over the root canvas. What comes after
    // the map draws and takes taps above them, in the order the screen is built: the settings and
    // language screens, the coin bar, the pop-ups, the click blocker, and the curtain over all.
    static constexpr int kScreensOrder = 5;
    static constexpr int kTopBarOrder = 6;
    static constexpr int kPopUpsOrder = 10;
    static constexpr int kClickBlockerOrder = 11;
    static constexpr int kCurtainOrder = 20;
    static void Build(engine::Scene& scene);
};

}  // namespace game
