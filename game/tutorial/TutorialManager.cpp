#include "game/tutorial/TutorialManager.h"

#include <iterator>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/text/Json.h"
#include "engine/ui/Button.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/play/GameplayManager.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"
#include "game/state/SoundManager.h"

namespace game {

// The tutorials' own steps come with the tutorials; until then the overlay takes the play and,
// when skipped, hands it back at once, as the finished tutorial does.
namespace {

// The line of the tutorial texts that opens each mode's tutorial.
constexpr int kFirstLineOfMode[] = {0, 6, 7, 8, 9, 10, 13, 14, 15, 18};

std::string FirstLine(int mode) {
    if (mode < 0 || mode >= static_cast<int>(std::size(kFirstLineOfMode))) return {};
    const std::string name = "Languages/Tutorials/Tutorials_" + LanguageManager::selectedLanguage;
    std::optional<std::string> text = engine::Resources::LoadText(name);
    if (!text) text = engine::Resources::LoadText("Languages/Tutorials/Tutorials_en");
    if (!text) return {};
    std::string error;
    const auto table = engine::ParseTextTable(*text, &error);
    const size_t line = static_cast<size_t>(kFirstLineOfMode[mode]);
    if (!table || line >= table->size()) {
        engine::Log::Warning("The tutorial texts cannot be read: " + (error.empty() ? name : error));
        return {};
    }
    return (*table)[line];
}

}  // namespace

void TutorialManager::ShowTutorial() {
    GameplayManager* play = GameplayManager::gameplayManager.get();
    if (!play) return;
    play->SetEnabled(false);
    engine::GameObject* holder = gameObject()->Find("TutorialHolder");
    if (!holder) return;
    holder->SetActive(true);
    if (engine::GameObject* label = holder->FindDeep("TutorialText"))
        if (auto* text = label->GetComponent<engine::Text>()) text->SetText(FirstLine(play->gameMode));
    if (engine::GameObject* ok = holder->FindDeep("OkButton"))
        if (auto* button = ok->GetComponent<engine::Button>()) {
            engine::Ref<TutorialManager> self(this);
            button->onClick().AddListener([self] {
                if (self) self->SkipTutorial();
            });
        }
}

void TutorialManager::SkipTutorial() {
    if (handedBack_) return;
    handedBack_ = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
    // Gone from this frame on: the play runs now and its taps must reach the picture.
    if (engine::GameObject* holder = gameObject()->Find("TutorialHolder")) holder->SetActive(false);
    GameplayManager* play = GameplayManager::gameplayManager.get();
    if (play) {
        if (!play->gameOverCalled()) {
            play->SetEnabled(true);
            play->gamePaused = false;
            GameplayManager::gameStarted = true;
        }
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
    engine::Engine::Current().Destroy(gameObject());
}

}  // namespace game
