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
void GameplayManager::PauseState() {
    gamePaused = true;
    EnableCameraControl(false);
    clicksTimeoutCounter = 0;
    clicksTimeoutStartTime = Now();
    if (traits().clock) FreezeClock(true);
}

// ---------------------------------------------------------------- pause

void GameplayManager::PauseGame() {
    if (!gameStarted || gamePaused || (menuManager && menuManager->popupOpened)) return;
    LevelControler* r = LevelControler::Instance();
    // Nothing is frozen unless the pop-up that ends the pause is on screen.
    if (!menuManager || !r || !menuManager->ShowPopUpMenu(r->pausePanel.get())) {
        engine::Log::Info("The pause pop-up could not open; the play goes on");
        return;
    }
    PauseState();
    StopCoroutine("SceneHolderEnable");
    StartCoroutine("SceneHolderDisable");
    HoldRunningBars();
    Click();
}

void GameplayManager::HoldRunningBars() {
    StopCoroutine("BonusProgresBarCoroutine");
    if (GV::isAmazon) StopCoroutine("HintProgressCoroutine");
    SaveBonusWindow();
    if (GV::isAmazon) SaveRecharge();
    StopCoroutine("PLayHintButtonAnimation");
}

void GameplayManager::ResumeRunningBars() {
    if (bonusTimeLeftWhenPaused > 0) StartCoroutine("BonusProgresBarCoroutineAfterPause");
    if (GV::isAmazon && hintTimeLeftWhenPaused > 0) {
        StopCoroutine("HintProgressAfterPauseCoroutine");
        StartCoroutine("HintProgressAfterPauseCoroutine");
    }
    if (!GV::isAmazon) {
        StopCoroutine("PLayHintButtonAnimation");
        StartCoroutine("PLayHintButtonAnimation");
    }
}

void GameplayManager::UnpauseGame() {
    if (!gameStarted || !gamePaused) return;
    gamePaused = false;
    ResumeRunningBars();
    if (traits().clock) FreezeClock(false);
    LevelControler* r = LevelControler::Instance();
    if (menuManager && r) menuManager->ClosePopUpMenu(r->pausePanel.get());
    // A picture still waiting to be hidden stays.
    StopCoroutine("SceneHolderDisable");
    StartCoroutine("SceneHolderEnable");
    EnableCameraControl(true);
    Click();
}

engine::Routine GameplayManager::SceneHolderDisable() {
    co_await engine::WaitForSeconds{kSceneHideDelay};
    // Hidden only under a pause that still holds.
    if (!gamePaused) co_return;
    for (GameObject* hidden : {sceneHolderObject.get(), E().Find("Canvas/GameplayPanel")}) {
        if (!hidden) continue;
        KeepAnimationsWhileHidden(*hidden);
        hidden->SetActive(false);
    }
}

engine::Routine GameplayManager::SceneHolderEnable() {
    co_await engine::WaitForSeconds{kSceneShowDelay};
    if (sceneHolderObject) sceneHolderObject->SetActive(true);
    if (GameObject* panel = E().FindIncludingInactive("Canvas/GameplayPanel")) panel->SetActive(true);
}

// ---------------------------------------------------------------- the penalty pause

engine::Routine GameplayManager::PauseCountDownAfterRepetitveClicks() {
    LevelControler* r = LevelControler::Instance();
    const bool pauseNow = gameStarted && !gamePaused;
    if (pauseNow) {
        if (!menuManager || !r || !menuManager->ShowPopUpMenu(r->pausePanel.get())) {
            engine::Log::Info("The penalty pause could not open its pop-up; the play goes on");
            co_return;
        }
        PauseState();
        StopCoroutine("SceneHolderEnable");
        StartCoroutine("SceneHolderDisable");
        if (GV::isAmazon) {
            StopCoroutine("HintProgressCoroutine");
            SaveRecharge();
        }
        // The reminder waits with the play; the continue starts it anew.
        StopCoroutine("PLayHintButtonAnimation");
        co_await engine::EndOfFrame{};
        r = LevelControler::Instance();
        engine::Animator* count = nullptr;
        if (r && r->continueButtonHolder && r->continueButtonHolder->parent())
            count = r->continueButtonHolder->parent()->GetComponent<engine::Animator>();
        if (count) count->SetTrigger("Counting");
        // The continue button counts down: the play cannot be resumed at once.
        if (r && r->continueButtonHolder)
            if (auto* button = r->continueButtonHolder->GetComponent<engine::Button>()) button->SetEnabled(false);
        const int seconds = static_cast<int>(std::floor(pauseCounterTime)) + 2;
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
    if (gameStarted && !gamePaused && !(menuManager && menuManager->popupOpened)) {
        r = LevelControler::Instance();
        if (!menuManager || !r || !menuManager->ShowPopUpMenu(r->pausePanel.get())) co_return;
        PauseState();
        HoldRunningBars();
        Click();
    }
}

// ---------------------------------------------------------------- the back key

void GameplayManager::BackKeyPressed() {
    LevelControler* r = LevelControler::Instance();
    // The watch-video offer and its notice answer the back key themselves: the offer goes and
    // the play it held goes on; the play under it is not "unpaused" as if from the pause.
    if (menuManager && r && menuManager->popupOpened && menuManager->currentPopUpMenu) {
        GameObject* open = menuManager->currentPopUpMenu->gameObject();
        if (open == r->watchVideoPanel.get() || open == r->videoNotAvailablePanel.get()) {
            menuManager->ClosePopUpMenu(open);
            UnpauseGameAfterWatchedVideo();
            Click();
            return;
        }
    }
    if (gamePaused) UnpauseGame();
    else PauseGame();
}

// ---------------------------------------------------------------- switches

void GameplayManager::SoundOnOff() {
    LevelControler* r = LevelControler::Instance();
    engine::Animator* toggle = r ? r->toggleSoundAnimator.get() : nullptr;
    if (SoundManager::soundOn == 1) {
        SoundManager::soundOn = 0;
        if (toggle) toggle->Play("ToggleSwitchOFF", 0, 0);
        engine::PlayerPrefs::SetInt("SoundOn", 0);
    } else {
        Click();  // still under the old switch: silent
        SoundManager::soundOn = 1;
        if (toggle) toggle->Play("ToggleSwitchON", 0, 0);
        engine::PlayerPrefs::SetInt("SoundOn", 1);
    }
    engine::PlayerPrefs::Save();
}

void GameplayManager::MusicOnOff() {
    LevelControler* r = LevelControler::Instance();
    engine::Animator* toggle = r ? r->toggleMusicAnimator.get() : nullptr;
    SoundManager* sound = SoundManager::Instance();
    if (SoundManager::musicOn == 1) {
        if (sound) sound->Stop_GameplayMusic();
        SoundManager::musicOn = 0;
        StopAllAmbientAndIdleSounds();
        if (toggle) toggle->Play("ToggleSwitchOFF", 0, 0);
        engine::PlayerPrefs::SetInt("MusicOn", 0);
    } else {
        SoundManager::musicOn = 1;
        Click();
        if (sound) sound->Play_GameplayMusic();
        PlayAllAmbientAndIdleSounds();
        if (toggle) toggle->Play("ToggleSwitchON", 0, 0);
        engine::PlayerPrefs::SetInt("MusicOn", 1);
    }
    engine::PlayerPrefs::Save();
}

void GameplayManager::StopAllAmbientAndIdleSounds() {
    // Entries whose objects went with the mode's layout are passed over.
    for (const auto& source : ambientAndIdleSounds)
        if (source)
            if (auto* ambient = source->gameObject()->GetComponent<ObjectSound>()) ambient->StopInvokingPlayAudioSound();
}

void GameplayManager::PlayAllAmbientAndIdleSounds() {
    for (const auto& source : ambientAndIdleSounds)
        if (source)
            if (auto* ambient = source->gameObject()->GetComponent<ObjectSound>()) ambient->StartInvokingPlayAudioSound();
}

void GameplayManager::PlayButtonClickSound() { Click(); }

}  // namespace game
