#pragma once

#include "engine/core/Routine.h"

namespace game {

class GameplayManager;

// The pause of a level's play, held by the level: the pause pop-up and its continue, the picture
// hidden under it, the penalty pause after quick misses with its counted continue, the back
// key, and the pop-up's sound and music switches. What runs on the clock (the bonus window, the
// recharge) is held and resumed by the play itself.
class LevelPause {
public:
    explicit LevelPause(GameplayManager& play) : play_(play) {}
    LevelPause(const LevelPause&) = delete;
    LevelPause& operator=(const LevelPause&) = delete;

    void PauseGame();
    void UnpauseGame();
    engine::Routine PauseCountDownAfterRepetitveClicks();
    engine::Routine SceneHolderDisable();
    engine::Routine SceneHolderEnable();
    void BackKeyPressed();

    void SoundOnOff();
    void MusicOnOff();
    void StopAllAmbientAndIdleSounds();
    void PlayAllAmbientAndIdleSounds();
    void PlayButtonClickSound();

private:
    // What every pause freezes, once the pop-up is up.
    void PauseState();

    GameplayManager& play_;
};

}  // namespace game
