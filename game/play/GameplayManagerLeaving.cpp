// Leaving the level.
#include "engine/core/Engine.h"
#include "game/play/GameplayManager.h"
#include "game/state/GlobalVariables.h"

namespace game {

// Both exits store the target scene's name in GlobalVariables::sceneToLoad before loading
// LoadingScene, so the name is in place when the change begins.
void GameplayManager::ReplayLevel() {
    GlobalVariables::sceneToLoad = "Level";
    engine::Engine::Current().LoadScene("LoadingScene");
}

void GameplayManager::BackToMainMenu() {
    GlobalVariables::sceneToLoad = "MainMenu";
    engine::Engine::Current().LoadScene("LoadingScene");
}

}  // namespace game
