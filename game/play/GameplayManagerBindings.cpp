// The names by which the level scene, the neighbours and delayed calls reach the play, and the
// buttons of the level scene bound to it.
#include "engine/core/GameObject.h"
#include "engine/render/Graphic.h"
#include "engine/ui/Button.h"
#include "game/play/GameplayManager.h"
#include "game/state/LevelControler.h"
#include "game/state/MenuManager.h"

namespace game {

namespace {

// Tries the root itself before searching below it, so a field may hold either the button or a
// parent of it. A null root, a name that is not found and an object without a Button all give
// null, which the callers skip.
engine::Button* ButtonUnder(engine::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    engine::GameObject* o = root->name() == name ? root : root->FindDeep(name);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

// The string and the member pointer of an entry are independent: renaming the C++ method leaves
// the entry's name as it was, while a changed string breaks a lookup by the old name without any
// compile error. The table is handed back so that the caller can go on chaining.
engine::ClassTable& GameplayManager::AddPlayEntries(engine::ClassTable& table) {
    using G = GameplayManager;
    return table.Method(kSetTouchToBeSwipe)
        .Method("ElementMissFunction", &G::ElementMissFunction)
        .Method("ShowHint", &G::ShowHint)
        .Method("WatchVideoForFreeHint", &G::WatchVideoForFreeHint)
        .Method("UnpauseGameAfterWatchedVideo", &G::UnpauseGameAfterWatchedVideo)
        .Method("PauseGame", &G::PauseGame)
        .Method("UnpauseGame", &G::UnpauseGame)
        .Method("SoundOnOff", &G::SoundOnOff)
        .Method("MusicOnOff", &G::MusicOnOff)
        .Method("StopAllAmbientAndIdleSounds", &G::StopAllAmbientAndIdleSounds)
        .Method("PlayAllAmbientAndIdleSounds", &G::PlayAllAmbientAndIdleSounds)
        .Method("PlayButtonClickSound", &G::PlayButtonClickSound)
        .Coroutine(kBonusProgresBarCoroutine)
        .Coroutine(kBonusProgresBarCoroutineAfterPause)
        .Coroutine(kPLayHintButtonAnimation)
        .Coroutine(kHintProgressCoroutine)
        .Coroutine(kHintProgressAfterPauseCoroutine)
        .Coroutine(kShowMinusCoinsAnimation)
        .Coroutine(kPauseCountDownAfterRepetitveClicks)
        .Coroutine(kSceneHolderDisable)
        .Coroutine(kSceneHolderEnable)
        .Method("SetPrefsForDifficultiesForSelectedWorld", &G::SetPrefsForDifficultiesForSelectedWorld)
        .Method("FillStarClicked", &G::FillStarClicked)
        .Method("DoubleCoinsButtonClicked", &G::DoubleCoinsButtonClicked)
        .Method("ContinueToNextLevel", &G::ContinueToNextLevel)
        .Method("RateGameButton", &G::RateGameButton)
        .Method("RateGameLater", &G::RateGameLater)
        .Method("RateButtonClicked", &G::RateButtonClicked)
        .Method("GoToShopToUpdateGame", &G::GoToShopToUpdateGame)
        .Coroutine(kShowGameOverScreenAfterDelay)
        .Coroutine(kFillStar)
        .Coroutine(kReplayLevelCoroutine)
        .Coroutine(kBackToMainMenuCoroutine);
}

// Needs the LevelControler to exist already: without one nothing is bound, and nothing here tries
// again later. Listeners are added and none removed, so this is meant for one run per set of
// buttons.
void GameplayManager::BindPlayButtons() {
    LevelControler* r = LevelControler::Instance();
    if (!r) return;
    // Pop-ups fly over the picture for a moment; they never take a tap meant for an object.
    auto seeThrough = [](engine::GameObject* o) {
        if (!o) return;
        std::vector<engine::Graphic*> graphics;
        o->GetComponentsInChildren<engine::Graphic>(graphics, true);
        for (engine::Graphic* g : graphics) g->SetRaycastTarget(false);
    };
    // The pools are walked object by object, so a pop-up added to a pool after this point keeps
    // its raycast targets.
    for (const auto* pool : {&r->hitGraphicsPool, &r->missGraphicsPool, &r->findTheDifferencePool})
        for (const auto& o : *pool) seeThrough(o.get());
    seeThrough(r->plusCoinsHolder.get());
    seeThrough(r->minusCoinsHolder.get());
    engine::Ref<GameplayManager> self(this);
    // A missing button is skipped, so a scene lacking one still gets the others. The listener
    // copies self and fn because it outlives this function, and it tests self at the press before
    // calling through it.
    auto bind = [&self](engine::Button* button, void (GameplayManager::*fn)()) {
        if (!button) return;
        button->onClick().AddListener([self, fn] {
            if (self) ((*self).*fn)();
        });
    };
    bind(ButtonUnder(r->pauseButton.get(), "PauseButton"), &GameplayManager::PauseGame);
    // Here the Button sits on the holder itself, so no name is looked up.
    if (r->continueButtonHolder) bind(r->continueButtonHolder->GetComponent<engine::Button>(), &GameplayManager::UnpauseGame);
    // The sound and music switches carry their Button on the same object as their animator.
    if (r->toggleSoundAnimator)
        bind(r->toggleSoundAnimator->gameObject()->GetComponent<engine::Button>(), &GameplayManager::SoundOnOff);
    if (r->toggleMusicAnimator)
        bind(r->toggleMusicAnimator->gameObject()->GetComponent<engine::Button>(), &GameplayManager::MusicOnOff);
    bind(ButtonUnder(r->pausePanel.get(), "HomeButton"), &GameplayManager::BackToMainMenu);
    bind(ButtonUnder(r->pausePanel.get(), "ReplayButton"), &GameplayManager::ReplayLevel);

    bind(ButtonUnder(r->watchVideoPanel.get(), "YesButton"), &GameplayManager::WatchVideoForFreeHint);
    // Declining the offer, or the notice that no video is there, closes it and the play goes on.
    auto closeAndGoOn = [self](engine::Ref<engine::GameObject> panel) {
        // The panel is captured by value, so one helper serves both pop-ups and each listener
        // closes its own.
        return [self, panel] {
            if (!self) return;
            // Closing depends on the menu manager and the panel, going on does not: even if the
            // panel is gone the play is released. UnpauseGameAfterWatchedVideo itself does nothing
            // when the play is not held or is over.
            if (self->menuManager && panel) self->menuManager->ClosePopUpMenu(panel.get());
            self->UnpauseGameAfterWatchedVideo();
            self->PlayButtonClickSound();
        };
    };
    if (engine::Button* no = ButtonUnder(r->watchVideoPanel.get(), "NoButton"))
        no->onClick().AddListener(closeAndGoOn(r->watchVideoPanel));
    if (engine::Button* ok = ButtonUnder(r->videoNotAvailablePanel.get(), "OkButton"))
        ok->onClick().AddListener(closeAndGoOn(r->videoNotAvailablePanel));

    // The three finish buttons share the child name "Button", so the root passed in decides which
    // one is bound.
    bind(ButtonUnder(r->finishContinueButton.get(), "Button"), &GameplayManager::ContinueToNextLevel);
    bind(ButtonUnder(r->finishHomeButton.get(), "Button"), &GameplayManager::BackToMainMenu);
    bind(ButtonUnder(r->finishReplayButton.get(), "Button"), &GameplayManager::ReplayLevel);
    // This field is handed over as the Button itself, with no search by name.
    bind(r->fillStarButton.get(), &GameplayManager::FillStarClicked);
    bind(ButtonUnder(r->doubleCoinsInterfaceHolder.get(), "DoubleCoinsButton"), &GameplayManager::DoubleCoinsButtonClicked);
    bind(ButtonUnder(r->ratePopup.get(), "YesButton"), &GameplayManager::RateGameButton);
    bind(ButtonUnder(r->ratePopup.get(), "NoButton"), &GameplayManager::RateGameLater);
}

}  // namespace game
