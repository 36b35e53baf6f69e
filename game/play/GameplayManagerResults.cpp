// The end of the play.
#include "game/play/GameplayManager.h"

namespace game {

void GameplayManager::GameOver() {
    if (gameOverCalled_) return;
    gameOverCalled_ = true;
    gamePaused = true;
    gameStarted = false;
    StopCoroutine("PLayHintButtonAnimation");
}

}  // namespace game
