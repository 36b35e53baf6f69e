#include "game/tutorial/TutorialManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/play/GameplayManager.h"
#include "game/state/GlobalVariables.h"

namespace game {

// The tutorials' own steps come with the tutorials; until then the overlay takes the play and,
// when skipped, hands it back at once, as the finished tutorial does.
void TutorialManager::ShowTutorial() {
    GameplayManager* play = GameplayManager::gameplayManager.get();
    if (!play) return;
    play->SetEnabled(false);
    if (engine::GameObject* holder = gameObject()->Find("TutorialHolder")) holder->SetActive(true);
}

void TutorialManager::SkipTutorial() {
    GameplayManager* play = GameplayManager::gameplayManager.get();
    if (play) {
        play->SetEnabled(true);
        play->gamePaused = false;
        GameplayManager::gameStarted = true;
        const std::string_view key = GlobalVariables::TutorialKey(play->gameMode);
        if (!key.empty()) engine::PlayerPrefs::SetInt(key, 1);
        switch (play->gameMode) {
            case 0: GlobalVariables::tutorialCompletedRegular = true; break;
            case 1: GlobalVariables::tutorialCompletedTimeAttack = true; break;
            case 2: GlobalVariables::tutorialCompletedPictures = true; break;
            case 3: GlobalVariables::tutorialCompletedSilhouettes = true; break;
            case 4: GlobalVariables::tutorialCompletedAnagram = true; break;
            case 5: GlobalVariables::tutorialCompletedFlashlight = true; break;
            case 6: GlobalVariables::tutorialCompletedSceneParts = true; break;
            case 7: GlobalVariables::tutorialCompletedFindTheDifference = true; break;
            case 8: GlobalVariables::tutorialCompletedMosaicGame = true; break;
            case 9: GlobalVariables::tutorialCompletedMemoryGame = true; break;
            default: break;
        }
        engine::PlayerPrefs::Save();
    }
    engine::Engine::Current().Destroy(gameObject(), 1.0f);
}

}  // namespace game
