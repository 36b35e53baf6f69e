#pragma once

#include "engine/core/Engine.h"

namespace game {

// The game's build list, in its order: "Splash" (0), "MainMenu" (1), "LoadingScene" and
// "Level". The back key and the rewarded-video handlers know the main menu by its index 1.
class GameScenes {
public:
    static void RegisterScenes(engine::Engine& engine);
};

}  // namespace game
