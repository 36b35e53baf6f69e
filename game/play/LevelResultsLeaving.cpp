// Leaving the level: Replay, Home and Continue behind the 1.1 s curtain, the game-over
// interstitial (one per exit), the next playable level, the rate prompt on entering the second
// world.
#include "engine/animation/Animator.h"
#include "engine/app/AppServices.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Numbers.h"
#include "engine/ui/Button.h"
#include "game/play/GameplayManager.h"
#include "game/state/AssetBundleManager.h"
#include "game/state/GlobalVariables.h"
#include "game/state/KestrovaCMS.h"
#include "game/state/LevelControler.h"
#include "game/state/LoadingControler.h"
#include "game/state/MenuManager.h"
#include "game/state/PreferenceKeys.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using engine::GameObject;
using GV = GlobalVariables;

engine::Engine& E() { return engine::Engine::Current(); }

void Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
}

// The pitch goes back to 1 with the music stopped, so a pitch changed on the results panel does
// not carry over to later uses of that sound.
void StopMusic() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->Stop_GameplayMusic();
        if (sound->buttonArriveLevelFinish) sound->buttonArriveLevelFinish->SetPitch(1);
    }
}

}  // namespace

GameplayManager::NextLevel GameplayManager::FindNextLevel(int world, int level) {
    return rules::FindNextLevel(PlayerProgress(), world, level);
}

// Each finish button's Button component sits two levels down, on the first child of its first
// child; the child counts are checked first because both GetChild(0) calls need a child there.
// Buttons that are hidden or built differently are passed over.
void LevelResults::DisableFinishButtons() {
    LevelControler* r = LevelControler::Instance();
    if (!r) return;
    for (GameObject* b : {r->finishContinueButton.get(), r->finishHomeButton.get(), r->finishReplayButton.get()}) {
        if (!b || !b->activeInHierarchy() || b->childCount() == 0 || b->GetChild(0)->childCount() == 0) continue;
        if (auto* button = b->GetChild(0)->GetChild(0)->GetComponent<engine::Button>()) button->SetEnabled(false);
    }
    if (r->fillStarButton && r->fillStarButton->gameObject()->activeInHierarchy()) r->fillStarButton->SetEnabled(false);
}

void LevelResults::RequestExitInterstitial() {
    LevelControler* r = LevelControler::Instance();
    // Only from the results panel, and once however the exit goes on (Home after a locked
    // Continue, the level check's own Replay).
    if (exitInterstitialRequested_ || !r || !r->gameOverPanel || !r->gameOverPanel->activeInHierarchy()) return;
    // Leaves before the flag is set, so on this platform no request is ever counted as made.
    if (GV::state.platform.isAmazon) return;
    // Set before the bridge is looked up: an exit that finds no bridge has still used up its one
    // request.
    exitInterstitialRequested_ = true;
    if (KestrovaCMS* bridge = KestrovaCMS::Instance()) bridge->ShowGameOverInterstitial();
}

// Replay and Home share this path. The coroutine is started by its name on the play controller,
// which therefore has to stay alive until the loading scene is asked for.
void LevelResults::LeaveWith(bool toMenu) {
    LevelControler* r = LevelControler::Instance();
    // The curtain object doubles as the leaving flag: LowerLeavingCurtain switches it on, and from
    // then on further presses of Replay, Home or Continue do nothing.
    if (r && r->loadingHolder && r->loadingHolder->activeSelf()) return;  // already leaving
    DisableFinishButtons();
    play_.StartCoroutine(toMenu ? GameplayManager::kBackToMainMenuCoroutine : GameplayManager::kReplayLevelCoroutine);
    Click();
    StopMusic();
    RequestExitInterstitial();
}


// The curtain with the mode's crest comes down over the level before the loading scene.
void LevelResults::LowerLeavingCurtain() {
    LevelControler* r = LevelControler::Instance();
    if (r && r->loadingHolder) {
        r->loadingHolder->SetActive(true);
        if (auto* loading = r->loadingHolder->GetComponent<LoadingControler>()) {
            loading->SetGameplayIconAndText();
            loading->IconPlayFirst();
        }
        if (r->loadingHolder->childCount() > 0)
            if (auto* animator = r->loadingHolder->GetChild(0)->GetComponent<engine::Animator>())
                animator->Play("LoadingTransitionArriving", 0, 0);
    }
}

// Loads the running scene again by way of the loading scene, which is told its target through
// sceneToLoad. Continue uses it too: the selection has been moved on by then, so the same scene
// comes up with the next level.
engine::Routine LevelResults::ReplayLevelCoroutine() {
    GV::state.flow.playLoadingDepartAnimation = true;
    GV::state.selection.sceneToLoad = E().activeScene() ? E().activeScene()->name() : "Level";
    LowerLeavingCurtain();
    // The curtain needs this time to come down; loading at once would cut its animation off.
    co_await engine::WaitForSeconds{GameplayManager::kLeaveCurtainSeconds};
    E().LoadScene("LoadingScene");
}

engine::Routine LevelResults::BackToMainMenuCoroutine() {
    GV::state.flow.playLoadingDepartAnimation = true;
    GV::state.selection.sceneToLoad = "MainMenu";
    LowerLeavingCurtain();
    co_await engine::WaitForSeconds{GameplayManager::kLeaveCurtainSeconds};
    E().LoadScene("LoadingScene");
}

// Everything the next level needs (world, level, mode, location) is written to the selection
// before the rate prompt may open, because the prompt's buttons only call GoOnToNextLevel and set
// none of it themselves.
void LevelResults::ContinueToNextLevel() {
    LevelControler* r = LevelControler::Instance();
    if (r && r->loadingHolder && r->loadingHolder->activeSelf()) return;
    DisableFinishButtons();
    // Kept from before the selection moves on; the unlock check below compares against the world
    // just played.
    const int w0 = GV::state.selection.selectedWorld;
    const rules::NextLevel next = GameplayManager::FindNextLevel(GV::state.selection.selectedWorld, GV::state.selection.selectedLevel);
    RequestExitInterstitial();
    // With the next world locked, Continue turns into Home with the first level of the current
    // world selected. The interstitial was requested above, and its flag keeps the way home from
    // requesting a second one.
    if (next.nextWorldLocked) {
        GV::state.selection.selectedWorld = w0;
        GV::state.selection.selectedLevel = 0;
        play_.BackToMainMenu();
        return;
    }
    GV::state.selection.selectedWorld = next.world;
    GV::state.selection.selectedLevel = next.level;
    engine::Log::Info("worldLevelUnlock: " + GV::state.flow.worldLevelUnlock);
    // Going straight on, the map's unlock animation would never be seen in its place.
    if (!GV::state.flow.worldLevelUnlock.empty()) {
        // The text before the first '#' is read as number_kind. From "2_1#x" come first "2" and
        // kind "1"; played from world 0 the entry is cleared since 0 < 2, while from world 2 it
        // stays. Any kind other than "1" is cleared, also a missing one, and a first part that is
        // not a number leaves a kind "1" entry as it is.
        const std::string head = GV::state.flow.worldLevelUnlock.substr(0, GV::state.flow.worldLevelUnlock.find('#'));
        const size_t cut = head.find('_');
        const std::string first = head.substr(0, cut);
        const std::string kind = cut == std::string::npos ? std::string() : head.substr(cut + 1);
        if (kind != "1") {
            GV::state.flow.worldLevelUnlock.clear();
        } else if (auto unlocked = engine::ParseInt(first); unlocked && w0 < *unlocked) {
            GV::state.flow.worldLevelUnlock.clear();
        }
    }
    GV::state.selection.gameMode = GV::state.levels.levelTypes[next.world][next.level];
    // A level that has no entry in the location table gets location 1.
    int location = next.world < static_cast<int>(GV::state.levels.levelLocations.size()) &&
                           next.level < static_cast<int>(GV::state.levels.levelLocations[next.world].size())
                       ? GV::state.levels.levelLocations[next.world][next.level]
                       : 1;
    // Location 0 stands for the last entry of the story locations: with "7" at the end the level
    // plays at 7. An empty list or an entry that is no number gives 1.
    if (location == 0) {
        auto chosen = GV::state.story.storyLocations.empty() ? std::nullopt : engine::ParseInt(GV::state.story.storyLocations.back());
        location = chosen ? *chosen : 1;
    }
    GV::state.selection.locationIndex = location;
    StopMusic();
    // Indices count from 0, so this is the first level of the second world. Either stored mark
    // keeps the prompt away: 27 once it has been opened, 7 once Rate was pressed.
    if (next.world == 1 && next.level == 0 && engine::PlayerPrefs::GetInt(prefs::kRate2) != 27 &&
        engine::PlayerPrefs::GetInt(prefs::kAlreadyRated) != 7 && play_.menuManager && r) {
        // The prompt's buttons go on; a prompt that cannot open goes on at once.
        if (play_.menuManager->ShowPopUpMenu(r->ratePopup.get())) {
            // Marked on opening, not on the answer, so closing the app with the prompt up does not
            // bring it back.
            engine::PlayerPrefs::SetInt(prefs::kRate2, 27);
            engine::PlayerPrefs::Save();
            return;
        }
    }
    GoOnToNextLevel();
}

// Locations below the threshold need no download and start straight away. From the threshold on
// the content manager takes over the way to the level; without one the scene is reloaded all the
// same, so the player is not left on the results panel.
void LevelResults::GoOnToNextLevel() {
    if (GV::state.selection.locationIndex < AssetBundleManager::minNumberForAssetBundles) {
        play_.StartCoroutine(GameplayManager::kReplayLevelCoroutine);
        return;
    }
    if (AssetBundleManager* content = AssetBundleManager::Instance()) {
        content->AssetBundleDownloadSceneCheck();
    } else {
        engine::Log::Warning("No content manager to fetch location " + std::to_string(GV::state.selection.locationIndex));
        play_.StartCoroutine(GameplayManager::kReplayLevelCoroutine);
    }
}

// The mark is saved before the store opens, so it is kept even if the app is closed while the
// player is away. The next level is started here as well, since Continue returned when the prompt
// opened.
void LevelResults::RateGameButton() {
    engine::PlayerPrefs::SetInt(prefs::kAlreadyRated, 7);
    engine::PlayerPrefs::Save();
    RateButtonClicked();
    LevelControler* r = LevelControler::Instance();
    if (play_.menuManager && r) play_.menuManager->ClosePopUpMenu(r->ratePopup.get());
    Click();
    GoOnToNextLevel();
}

void LevelResults::RateGameLater() {
    engine::PlayerPrefs::SetInt(prefs::kRate2, 27);
    engine::PlayerPrefs::Save();
    LevelControler* r = LevelControler::Instance();
    if (play_.menuManager && r) play_.menuManager->ClosePopUpMenu(r->ratePopup.get());
    Click();
    GoOnToNextLevel();
}

// The market scheme opens the store page of the given application id. Without app services the
// press has no effect, and RateGameButton still goes on to the next level.
void LevelResults::RateButtonClicked() {
    if (engine::AppServices* app = engine::AppServices::Current()) app->OpenUrl("market://details?id=" + GV::state.platform.applicationID);
}

void LevelResults::GoToShopToUpdateGame() { RateButtonClicked(); }

}  // namespace game
