// Pause and unpause with the bonus window and the Amazon recharge saved and resumed, the penalty
// pause after quick misses, the pause pop-up's sound and music switches, and the back key.
#include <cmath>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/play/GameplayManager.h"
#include "game/play/ObjectSound.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelControler.h"
#include "game/state/MenuManager.h"
#include "game/state/PreferenceKeys.h"
#include "game/state/SoundManager.h"

namespace game {

namespace {

using engine::GameObject;
using GV = GlobalVariables;

engine::Engine& E() { return engine::Engine::Current(); }
float Now() { return static_cast<float>(E().time().time); }

// The time-attack clock's blinking stands still with the play.
void FreezeClock(bool frozen) {
    GameObject* clock = E().FindIncludingInactive(GameplayManager::kTimeAttackClockPath);
    if (!clock || clock->childCount() == 0) return;
    if (auto* animator = clock->GetChild(0)->GetComponent<engine::Animator>()) animator->SetEnabled(!frozen);
}

// The pause hides the picture and the play's screen, it does not reset them: a pop-up in
// flight, a found object on its way out, a turned card go on from where they stood once shown
// again (and a pop-up still reaches the end that returns it to its pool).
void KeepAnimationsWhileHidden(GameObject& hidden) {
    std::vector<engine::Animator*> animators;
    hidden.GetComponentsInChildren<engine::Animator>(animators, true);
    for (engine::Animator* animator : animators) animator->SetKeepStateOnDisable(true);
}

void Click() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
}

}  // namespace

// ---------------------------------------------------------------- saving the running bars

void GameplayManager::SaveBonusWindow() {
    const float now = Now();
    if (BonusWindowOpen() && bonusTimeLeftWhenPaused <= 0)
        bonusTimeLeftWhenPaused = bonusTimerStartTime + static_cast<float>(bonusTime) - now;
    else
        bonusTimeLeftWhenPaused = bonusTimerStartTime + bonusTimeLeftWhenPaused - now;
}

void GameplayManager::SaveRecharge() {
    // Only a recharge that runs has a rest; at any other time nothing is to resume.
    if (!hintRecharging) {
        hintTimeLeftWhenPaused = 0;
        return;
    }
    const float now = Now();
    const float d = HintRechargeSeconds(hintValue);
    if (now < hintFillStartTime + d && hintTimeLeftWhenPaused <= 0)
        hintTimeLeftWhenPaused = hintFillStartTime + d - now;
    else
        hintTimeLeftWhenPaused = hintFillStartTime + hintTimeLeftWhenPaused - now;
    if (hintTimeLeftWhenPaused <= 0) hintTimeLeftWhenPaused = 0.0001f;  // due now: ends at the unpause
}

// What every pause freezes, once the pop-up is up.
void LevelPause::PauseState() {
    play_.gamePaused = true;
    play_.EnableCameraControl(false);
    play_.clicksTimeoutCounter = 0;
    play_.clicksTimeoutStartTime = Now();
    if (play_.traits().clock) FreezeClock(true);
}

// ---------------------------------------------------------------- pause

void LevelPause::PauseGame() {
    if (!GameplayManager::gameStarted || play_.gamePaused || (play_.menuManager && play_.menuManager->popupOpened)) return;
    LevelControler* r = LevelControler::Instance();
    // Nothing is frozen unless the pop-up that ends the pause is on screen.
    if (!play_.menuManager || !r || !play_.menuManager->ShowPopUpMenu(r->pausePanel.get())) {
        engine::Log::Info("The pause pop-up could not open; the play goes on");
        return;
    }
    PauseState();
    play_.StopCoroutine(GameplayManager::kSceneHolderEnable);
    play_.StartCoroutine(GameplayManager::kSceneHolderDisable);
    play_.HoldRunningBars();
    Click();
}

void GameplayManager::HoldRunningBars() {
    StopCoroutine(kBonusProgresBarCoroutine);
    if (GV::state.platform.isAmazon) StopCoroutine(kHintProgressCoroutine);
    SaveBonusWindow();
    if (GV::state.platform.isAmazon) SaveRecharge();
    StopCoroutine(kPLayHintButtonAnimation);
}

void GameplayManager::ResumeRunningBars() {
    if (bonusTimeLeftWhenPaused > 0) StartCoroutine(kBonusProgresBarCoroutineAfterPause);
    if (GV::state.platform.isAmazon && hintTimeLeftWhenPaused > 0) {
        StopCoroutine(kHintProgressAfterPauseCoroutine);
        StartCoroutine(kHintProgressAfterPauseCoroutine);
    }
    if (!GV::state.platform.isAmazon) {
        StopCoroutine(kPLayHintButtonAnimation);
        StartCoroutine(kPLayHintButtonAnimation);
    }
}

void LevelPause::UnpauseGame() {
    if (!GameplayManager::gameStarted || !play_.gamePaused) return;
    play_.gamePaused = false;
    play_.ResumeRunningBars();
    if (play_.traits().clock) FreezeClock(false);
    LevelControler* r = LevelControler::Instance();
    if (play_.menuManager && r) play_.menuManager->ClosePopUpMenu(r->pausePanel.get());
    // A picture still waiting to be hidden stays.
    play_.StopCoroutine(GameplayManager::kSceneHolderDisable);
    play_.StartCoroutine(GameplayManager::kSceneHolderEnable);
    play_.EnableCameraControl(true);
    Click();
}

engine::Routine LevelPause::SceneHolderDisable() {
    co_await engine::WaitForSeconds{GameplayManager::kSceneHideDelay};
    // Hidden only under a pause that still holds.
    if (!play_.gamePaused) co_return;
    for (GameObject* hidden : {play_.sceneHolderObject.get(), E().Find("Canvas/GameplayPanel")}) {
        if (!hidden) continue;
        KeepAnimationsWhileHidden(*hidden);
        hidden->SetActive(false);
    }
}

engine::Routine LevelPause::SceneHolderEnable() {
    co_await engine::WaitForSeconds{GameplayManager::kSceneShowDelay};
    if (play_.sceneHolderObject) play_.sceneHolderObject->SetActive(true);
    if (GameObject* panel = E().FindIncludingInactive("Canvas/GameplayPanel")) panel->SetActive(true);
}

// ---------------------------------------------------------------- the penalty pause

engine::Routine LevelPause::PauseCountDownAfterRepetitveClicks() {
    LevelControler* r = LevelControler::Instance();
    const bool pauseNow = GameplayManager::gameStarted && !play_.gamePaused;
    if (pauseNow) {
        if (!play_.menuManager || !r || !play_.menuManager->ShowPopUpMenu(r->pausePanel.get())) {
            engine::Log::Info("The penalty pause could not open its pop-up; the play goes on");
            co_return;
        }
        PauseState();
        play_.StopCoroutine(GameplayManager::kSceneHolderEnable);
        play_.StartCoroutine(GameplayManager::kSceneHolderDisable);
        if (GV::state.platform.isAmazon) {
            play_.StopCoroutine(GameplayManager::kHintProgressCoroutine);
            play_.SaveRecharge();
        }
        // The reminder waits with the play; the continue starts it anew.
        play_.StopCoroutine(GameplayManager::kPLayHintButtonAnimation);
        co_await engine::EndOfFrame{};
        r = LevelControler::Instance();
        engine::Animator* count = nullptr;
        if (r && r->continueButtonHolder && r->continueButtonHolder->parent())
            count = r->continueButtonHolder->parent()->GetComponent<engine::Animator>();
        if (count) count->SetTrigger("Counting");
        // The continue button counts down: the play cannot be resumed at once.
        if (r && r->continueButtonHolder)
            if (auto* button = r->continueButtonHolder->GetComponent<engine::Button>()) button->SetEnabled(false);
        const int seconds = static_cast<int>(std::floor(play_.pauseCounterTime)) + 2;
        for (int s = 0; s < seconds; ++s) co_await engine::WaitForSeconds{1};
        r = LevelControler::Instance();
        if (r && r->continueButtonHolder) {
            if (r->continueButtonHolder->parent())
                if (auto* animator = r->continueButtonHolder->parent()->GetComponent<engine::Animator>())
                    animator->Play("StartButtonIdle", 0, 0);
            if (auto* button = r->continueButtonHolder->GetComponent<engine::Button>()) button->SetEnabled(true);
        }
    }
    // Unpaused during the count (the back key): paused again, without hiding the picture.
    if (GameplayManager::gameStarted && !play_.gamePaused && !(play_.menuManager && play_.menuManager->popupOpened)) {
        r = LevelControler::Instance();
        if (!play_.menuManager || !r || !play_.menuManager->ShowPopUpMenu(r->pausePanel.get())) co_return;
        PauseState();
        play_.HoldRunningBars();
        Click();
    }
}

// ---------------------------------------------------------------- the back key

void LevelPause::BackKeyPressed() {
    LevelControler* r = LevelControler::Instance();
    // The watch-video offer and its notice answer the back key themselves: the offer goes and
    // the play it held goes on; the play under it is not "unpaused" as if from the pause.
    if (play_.menuManager && r && play_.menuManager->popupOpened && play_.menuManager->currentPopUpMenu) {
        GameObject* open = play_.menuManager->currentPopUpMenu->gameObject();
        if (open == r->watchVideoPanel.get() || open == r->videoNotAvailablePanel.get()) {
            play_.menuManager->ClosePopUpMenu(open);
            play_.UnpauseGameAfterWatchedVideo();
            Click();
            return;
        }
    }
    if (play_.gamePaused) UnpauseGame();
    else PauseGame();
}

// ---------------------------------------------------------------- switches

void LevelPause::SoundOnOff() {
    LevelControler* r = LevelControler::Instance();
    engine::Animator* toggle = r ? r->toggleSoundAnimator.get() : nullptr;
    if (SoundManager::soundOn == 1) {
        SoundManager::soundOn = 0;
        if (toggle) toggle->Play("ToggleSwitchOFF", 0, 0);
        engine::PlayerPrefs::SetInt(prefs::kSoundOn, 0);
    } else {
        Click();  // still under the old switch: silent
        SoundManager::soundOn = 1;
        if (toggle) toggle->Play("ToggleSwitchON", 0, 0);
        engine::PlayerPrefs::SetInt(prefs::kSoundOn, 1);
    }
    engine::PlayerPrefs::Save();
}

void LevelPause::MusicOnOff() {
    LevelControler* r = LevelControler::Instance();
    engine::Animator* toggle = r ? r->toggleMusicAnimator.get() : nullptr;
    SoundManager* sound = SoundManager::Instance();
    if (SoundManager::musicOn == 1) {
        if (sound) sound->Stop_GameplayMusic();
        SoundManager::musicOn = 0;
        StopAllAmbientAndIdleSounds();
        if (toggle) toggle->Play("ToggleSwitchOFF", 0, 0);
        engine::PlayerPrefs::SetInt(prefs::kMusicOn, 0);
    } else {
        SoundManager::musicOn = 1;
        Click();
        if (sound) sound->Play_GameplayMusic();
        PlayAllAmbientAndIdleSounds();
        if (toggle) toggle->Play("ToggleSwitchON", 0, 0);
        engine::PlayerPrefs::SetInt(prefs::kMusicOn, 1);
    }
    engine::PlayerPrefs::Save();
}

void LevelPause::StopAllAmbientAndIdleSounds() {
    // Entries whose objects went with the mode's layout are passed over.
    for (const auto& source : play_.ambientAndIdleSounds)
        if (source)
            if (auto* ambient = source->gameObject()->GetComponent<ObjectSound>()) ambient->StopInvokingPlayAudioSound();
}

void LevelPause::PlayAllAmbientAndIdleSounds() {
    for (const auto& source : play_.ambientAndIdleSounds)
        if (source)
            if (auto* ambient = source->gameObject()->GetComponent<ObjectSound>()) ambient->StartInvokingPlayAudioSound();
}

void LevelPause::PlayButtonClickSound() { Click(); }

}  // namespace game
