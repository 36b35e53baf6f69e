#pragma once

#include "engine/core/Routine.h"
#include "game/play/PlayRules.h"

namespace engine {
class GameObject;
}

namespace game {

class GameplayManager;

// The end of a level's play, held by the level: game over, what the play earns (stored at
// once), the results panel with its stars and finish buttons, buying the next star, doubling
// the coins, and leaving by Replay, Home or Continue. The level's routines and buttons reach it
// through the play's own names (GameOver, FillStar, ContinueToNextLevel, ...).
class LevelResults {
public:
    explicit LevelResults(GameplayManager& play) : play_(play) {}
    LevelResults(const LevelResults&) = delete;
    LevelResults& operator=(const LevelResults&) = delete;

    void GameOver();
    engine::Routine ShowGameOverScreenAfterDelay();
    void FillStarClicked();
    engine::Routine FillStar();
    void DoubleCoinsButtonClicked();

    // Replay (false) or Home (true), behind the curtain.
    void LeaveWith(bool toMenu);
    engine::Routine ReplayLevelCoroutine();
    engine::Routine BackToMainMenuCoroutine();
    void ContinueToNextLevel();
    void RateGameButton();
    void RateGameLater();
    void RateButtonClicked();
    void GoToShopToUpdateGame();

    const rules::StarResult& starResult() const { return starResult_; }
    bool gameOverCalled() const { return gameOverCalled_; }

private:
    void StorePlayResult();
    void StoreStoryRecord();
    void ShowResultsPanel();
    engine::Routine AnimateStars();
    engine::Routine BringInFinishButtons();
    void ShowFinishButton(engine::GameObject* button, const char* arrivingState, bool raisePitch);
    void DisableFinishButtons();
    void RequestExitInterstitial();
    void GoOnToNextLevel();
    void LowerLeavingCurtain();
    void UndoSplitView();
    static void SetPitch(float pitch);
    static void RaisePitch();

    GameplayManager& play_;
    bool gameOverCalled_ = false;
    bool exitInterstitialRequested_ = false;
    bool starBought_ = false;
    rules::StarResult starResult_;
    int levelPointsBefore_ = 0;
    float doubleCoinsPressedAt_ = -1;
};

}  // namespace game
