/*
 * Hands the engine each scene's name together with its build function, so that a scene can be
 * asked for by name.
 */
#include "game/scenes/GameScenes.h"

#include "game/scenes/LevelSceneBuilder.h"
#include "game/scenes/LoadingSceneBuilder.h"
#include "game/scenes/MainMenuSceneBuilder.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/scenes/SplashSceneBuilder.h"

namespace game {

void GameScenes::RegisterScenes(engine::Engine& engine) {
    // Comes first, so the screen animations are installed before a scene can be built.
    ScreenAnimations::Install();
    engine.RegisterScene(SplashSceneBuilder::kName, SplashSceneBuilder::Build);
    engine.RegisterScene(MainMenuSceneBuilder::kName, MainMenuSceneBuilder::Build);
    engine.RegisterScene(LoadingSceneBuilder::kName, LoadingSceneBuilder::Build);
    engine.RegisterScene(LevelSceneBuilder::kName, LevelSceneBuilder::Build);
}

}  // namespace game
