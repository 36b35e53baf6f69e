/*
 * Drives the main menu's map: the worlds strip, the level strips, the start button, the settings
 * and the way into a level. Awake restores the saved selection and places the strips, Start shows
 * texts and pop-ups, and Update moves the scroll bars, handles the back key and watches a pending
 * launch. A tap on a world leads through WorldSelected to RefreshLevelsCoroutine; a tap on a level
 * leads through LevelSelected to Launch and the content check. The scene's objects come from the
 * LevelSelectControler registry, which can be null. canSelectWorld, canSelectLevel and
 * refreshLevelsWorking keep taps from overlapping running transitions.
 */
#include "game/menu/FacebookNativeAd.h"
#include "game/menu/LevelSelectManager.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/Numbers.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/render/Canvas.h"
#include "game/menu/LevelInterface.h"
#include "game/state/NotificationsManager.h"
#include "game/state/AssetBundleManager.h"
#include "game/state/GlobalVariables.h"
#include "game/state/MenuManager.h"
#include "game/state/Menu.h"
#include "game/state/KestrovaCMS.h"
#include "game/state/LanguageManager.h"
#include "game/state/LevelRecords.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/LoadingControler.h"
#include "game/state/PreferenceKeys.h"
#include "game/state/SoundManager.h"

namespace game {

const engine::ClassTable& LevelSelectManager::StaticTable() {
    // A function-local static: the table is put together on the first call and reused after that,
    // however many menus are created.
    static const auto table =
        engine::ClassTable::Extending(Component::StaticTable())
            .Coroutine("LoadLevelAfterDelay", &LevelSelectManager::LoadLevelAfterDelay)
            .Method("ShowCurrentLevelNativeAd", &LevelSelectManager::ShowCurrentLevelNativeAd)
            .Method("WatchVideoAd", &LevelSelectManager::WatchVideoAd)
            .Method("QuitGameButtonClick", &LevelSelectManager::QuitGameButtonClick)
            .Method("HideCurrentLevelNativeAd", &LevelSelectManager::HideCurrentLevelNativeAd)
            .Method("RateGameButton", &LevelSelectManager::RateGameButton)
            .Method("RateGameStar", &LevelSelectManager::RateGameStar)
            .Method("RateGameLater", &LevelSelectManager::RateGameLater)
            .Method("GoToShopToUpdateGame", &LevelSelectManager::GoToShopToUpdateGame)
            .Method("FollowUsOnFacebookButtonClick", &LevelSelectManager::FollowUsOnFacebookButtonClick)
            .Method("VisitOurWebPageClick", &LevelSelectManager::VisitOurWebPageClick)
            .Method("AddCoinsButtonClick", &LevelSelectManager::AddCoinsButtonClick)
            .Method("CancelWatchingVideoAd", &LevelSelectManager::CancelWatchingVideoAd)
            .Method("ShowCrosPromotion", &LevelSelectManager::ShowCrosPromotion)
            .Method("BackFromCrossPromotion", &LevelSelectManager::BackFromCrossPromotion)
            .Method("RefreshCrossPromotionNames", &LevelSelectManager::RefreshCrossPromotionNames)
            .Coroutine(kShowPlusCoinsAnimationForLike)
            .Method("ResetProgress", &LevelSelectManager::ResetProgress)
            .Method("RefreshTexts", &LevelSelectManager::RefreshTexts)
            .Method("ClickedOnLanguage", &LevelSelectManager::ClickedOnLanguage)
            .Method("GoToLanguageSelect", &LevelSelectManager::GoToLanguageSelect)
            .Method("BackFromLanguageSelect", &LevelSelectManager::BackFromLanguageSelect)
            .Method("ShowSettingsMenu", &LevelSelectManager::ShowSettingsMenu)
            .Method("BackFromSettings", &LevelSelectManager::BackFromSettings)
            .Method("PlayButtonClickSound", &LevelSelectManager::PlayButtonClickSound)
            .Coroutine(kProgressRestartedCoroutine)
            .Method("ResetAllTutorials", &LevelSelectManager::ResetAllTutorials)
            .Method("SoundOnOff", &LevelSelectManager::SoundOnOff)
            .Method("MusicOnOff", &LevelSelectManager::MusicOnOff)
            .Method("NotificationsButton", &LevelSelectManager::NotificationsButton)
            .Method("PlayButtonPressed", &LevelSelectManager::PlayButtonPressed)
            .Method("WorldSelected", &LevelSelectManager::WorldSelected)
            .Method("BackToWorldSelectButton", &LevelSelectManager::BackToWorldSelectButton)
            .Method("LevelSelected", &LevelSelectManager::LevelSelected)
            .Method(kPlayAnimationsForCurrentWorld)
            .Method("SetWorldAndLevelsParameters", &LevelSelectManager::SetWorldAndLevelsParameters)
            .Method("SetCardThumbnails", &LevelSelectManager::SetCardThumbnails)
            .Coroutine(kPlayButtonCoroutine)
            .Coroutine("RefreshLevelsCoroutine", &LevelSelectManager::RefreshLevelsCoroutine)
            .Coroutine(kTurnOffCurrentLevelSelectScroll)
            .Coroutine(kCanClickOnWorldRegulator)
            .Coroutine(kShowLoadingDepartAnimation)
            .Coroutine(kUnlockNewWorldOrLevel);
    return table;
}

namespace {

using G = GlobalVariables;

// A missing animator is skipped, so a scene that lacks one loses the animation and nothing else.
void Play(engine::Animator* animator, const char* state) {
    if (animator) animator->Play(state, 0, 0);
}
void Play(const engine::Ref<engine::Animator>& animator, const char* state) { Play(animator.get(), state); }

SoundManager* Sound() { return SoundManager::Instance(); }

// Stands in for a text the language table leaves empty, so a pop-up title is not blank.
std::string Or(const std::string& text, const char* fallback) { return text.empty() ? std::string(fallback) : text; }

bool WorldOpen(int w) {
    // A world is open when its first level is, and a negative star count marks a locked level.
    // With stars {{3, 0, -1}, {-1, -1}} world 0 is open and world 1 is locked. An index off the
    // table or a world without levels counts as locked.
    if (w < 0 || static_cast<size_t>(w) >= G::state.levels.levelStars.size() || G::state.levels.levelStars[static_cast<size_t>(w)].empty()) return false;
    return G::state.levels.levelStars[static_cast<size_t>(w)][0] >= 0;
}

}  // namespace

// ---- Creation.

void LevelSelectManager::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    LevelSelectControler* r = LevelSelectControler::Instance();
    // 1. One finger at a time on the map.
    engine.input().SetMultiTouchEnabled(false);
    canSelectLevel = true;
    canSelectWorld = true;
    if (!r) {
        engine::Log::Warning("The main menu has no registry; its controller has nothing to drive");
        // Published even without a registry, so code that goes through levelSelectManager still
        // finds the object.
        levelSelectManager = this;
        return;
    }
    // 2. Back from a level: the map shows the selected world's levels.
    if (G::state.flow.returnedFromGameplay) {
        // returnedFromGameplay is read three times in this method: here, when deciding whether the
        // level strip stays visible, and when binding the arrows. It is cleared only at the last
        // of these; clearing it sooner would hide the strip the player came back to.
        Play(r->splashAnimator, "SplashOff");
        Play(r->worldLevelAnimator, "WorldsToLevels");
        Play(r->mainMenuBackground, "BackgroundWorldsToLevels");
        Play(r->backButtonWorldsLevelsAnimator, "BackButtonShow");
        Invoke(kPlayAnimationsForCurrentWorld, kReturnAnimationsSeconds);
    }
    // 3. Pictures and mode icons.
    SetCardThumbnails();
    // 4. The selection.
    const int worlds = static_cast<int>(G::state.levels.levelTypes.size());
    // A selection of 7 on a map of five worlds falls back to world 0, which the log calls world 1
    // because it counts from 1. With no worlds at all there is nothing valid to fall back to, so
    // the selection is left alone.
    if (worlds > 0 && (G::state.selection.selectedWorld < 0 || G::state.selection.selectedWorld >= worlds)) {
        engine::Log::Warning("The selected world " + engine::FormatInt(G::state.selection.selectedWorld) + " is not on the map; world 1 is shown");
        G::state.selection.selectedWorld = 0;
        G::state.selection.selectedLevel = 0;
    }
    // lastSelectedWorld starts out equal to the selection, so the first RefreshLevelsCoroutine
    // knows which strip to switch off.
    lastSelectedWorld = selectedWorld = G::state.selection.selectedWorld;
    selectedLevel = G::state.selection.selectedLevel;
    totalPlayerStars = G::state.levels.totalPlayerStars;
    refreshLevelsWorking = false;
    // 5. The strips, or the pending unlock.
    if (G::state.flow.worldLevelUnlock.empty()) {
        SnapWorldsStrip(selectedWorld);
        if (engine::GameObject* stripObject = LevelsStripObject(selectedWorld)) {
            // LevelsStrip lays out a strip only while it is active in the scene, so the holder is
            // switched on before the positions are needed. Unless the player is back from a level,
            // it is switched off again at the end of this block.
            stripObject->SetActive(true);
            if (ScrollRectSnapController* strip = LevelsStrip(selectedWorld)) {
                strip->SetScrollRect();
                SnapLevelsStrip(*strip, LevelSlot(*strip, G::state.selection.selectedLevel));
                StartIdleAnimations(selectedWorld, -1, -1);
                CheckRatePromptsAtCreation();
                if (!G::state.flow.playLoadingDepartAnimation) strip->SetScrollRect();
            }
            if (!G::state.flow.returnedFromGameplay) stripObject->SetActive(false);
        }
        SetWorldAndLevelsParameters();
    } else if (!G::state.flow.playWorldUnlockedOnStart) {
        // With playWorldUnlockedOnStart set, nothing is started here: the pending unlock waits for
        // PlayButtonCoroutine, which runs it once the map has been opened.
        StartCoroutine(kUnlockNewWorldOrLevel);
    }
    // 6. The coin counter.
    if (r->coinsNumber) r->coinsNumber->SetText(engine::FormatInt(G::state.progress.coins));
    // 7. The curtain lifts on a return.
    if (G::state.flow.playLoadingDepartAnimation) StartCoroutine(kShowLoadingDepartAnimation);
    // 8. The settings' switches.
    if (SoundManager::soundOn == 0) Play(r->toggleSoundAnimator, "ToggleSwitchOFF");
    if (SoundManager::musicOn == 0) Play(r->toggleMusicAnimator, "ToggleSwitchOFF");
    Play(r->toggleNotificationsAnimator, G::state.settings.notificationsOn ? "ToggleButtonON" : "ToggleButtonOFF");
    // With no tutorial key stored there is nothing to reset, so the button is disabled from the
    // outset.
    if (!CheckIfAtLeastOneTutorialIsPlayed()) DisableSettingsButton("ResetButton");
    // 9. The language screen shows the selected language.
    SetLanguageSelectionGraphics(LanguageManager::selectedLanguage);
    // 10. The arrows drive the strip on show.
    if (G::state.flow.returnedFromGameplay) {
        // This is the flag's last use, so it can be cleared now. The arrows go to the level strip
        // that is on show, in the other case to the worlds strip.
        G::state.flow.returnedFromGameplay = false;
        BindArrows(LevelsStrip(G::state.selection.selectedWorld));
    } else {
        BindArrows(WorldsStrip());
    }
    // 11. Published; 12. the music.
    levelSelectManager = this;
    if (SoundManager* sound = Sound()) sound->Play_MenuMusic();
}

bool LevelSelectManager::ShowConfigurationError() {
    if (G::state.configuration.configurationError.empty()) return false;
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (r && r->menuManager)
        r->menuManager->ShowPopUpMessage(Or(LanguageManager::texts.ThereWasAnError, "There was an error"), kConfigurationErrorText);
    // True even when there was no menu manager to show the message: callers use the result to
    // stop, whether or not the player saw the pop-up.
    return true;
}

void LevelSelectManager::Start() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r) return;
    RefreshTexts();
    // Without its configuration the map is empty: the player is told so rather than shown nothing.
    if (ShowConfigurationError()) return;
    if (ratePromptAtStart_) {
        // Cleared before the pop-up opens, so one request leads to one prompt.
        ratePromptAtStart_ = false;
        OpenRatePopup();
    }
    // The prompt needs an installed version strictly below the configured one: 41 against 42 shows
    // it, 42 against 42 does not.
    if (G::state.platform.gameVersionCode < G::state.platform.gameVersionFromXML && r->menuManager) r->menuManager->ShowPopUpMenu(r->pleaseUpdateGamePopup.get());
    // The holder is destroyed, not hidden, so anything that uses it later has to test the
    // reference first, as this line does.
    if (engine::PlayerPrefs::GetInt(prefs::kAlreadyLiked) == 7 && r->likeOnFacebookHolder)
        engine::Engine::Current().Destroy(r->likeOnFacebookHolder.get());
    if (engine::PlayerPrefs::GetInt(prefs::kAlreadyVisited) == 7 && r->visitUsOnWebHolder)
        engine::Engine::Current().Destroy(r->visitUsOnWebHolder.get());
}

void LevelSelectManager::Update() {
    UpdateScrollBars();
    BackKeyOnCrossPromotion();
    BackKeyOnSettings();
    // From here on Update settles how a launch ended. Launch and the first-run path set
    // launchPending_ and raise the click blocker. An active curtain means the level is on its way;
    // a lowered blocker without a curtain means the start was given up. The curtain is tested
    // first, so a blocker that is down while the curtain is up is not taken for a failure. Without
    // a blocker in the scene the two cannot be told apart, and the method returns.
    if (!launchPending_) return;
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->clickBlocker) return;
    const bool curtainUp = r->loadingHolder && r->loadingHolder->activeSelf();
    if (curtainUp) {
        launchPending_ = false;
        return;
    }
    // The content check gave up (its pop-up shows and it lifted the blocker): the cards take taps
    // again and the music comes back.
    if (!r->clickBlocker->activeSelf()) {
        launchPending_ = false;
        canSelectLevel = true;
        engine::Log::Info("The level could not start; the map is usable again");
        // The music was stopped when the launch began, so it has to be started again here.
        if (SoundManager* sound = Sound()) sound->Play_MenuMusic();
    }
}

// ---- Strips.

void LevelSelectManager::UpdateScrollBars() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r) return;
    // The bar under a strip shows where its middle card stands among all of them.
    auto follow = [](engine::GameObject* bar, const ScrollRectSnapController* strip) {
        // A bar that is not on show is skipped, so the bar of the strip out of use costs no
        // further work.
        if (!bar || !bar->activeInHierarchy() || !strip) return;
        engine::GameObject* handle = bar->Find("Handle");
        auto* track = dynamic_cast<engine::RectTransform*>(bar->transform());
        auto* rect = handle ? dynamic_cast<engine::RectTransform*>(handle->transform()) : nullptr;
        // At least two positions are needed: with one card, first and last are the same value and
        // the division below would be by zero.
        if (!rect || !track || strip->snapPositions.size() < 2) return;
        const float first = strip->snapPositions.front(), last = strip->snapPositions.back();
        // Turns the content's position into a share of the way from first to last card. With snap
        // positions from 0 to -800 and the content at -200, it is (0 + 200) / 800 = 0.25. The
        // clamp holds the handle at the ends when the strip is dragged beyond them.
        const float share = std::clamp((first - strip->ContentPosition()) / (first - last), 0.0f, 1.0f);
        // Half the free length of the track, less a margin of 10. A track of 400 and a handle of
        // 100 give 300 / 2 - 10 = 140, so the handle runs from -140 to 140; a share of 0.25 puts
        // it at -140 + 280 * 0.25 = -70.
        const float room = (track->sizeDelta().x - rect->sizeDelta().x) / 2 - 10;
        rect->SetAnchoredPosition({-room + 2 * room * share, rect->anchoredPosition().y});
    };
    if (r->worldsScrollRectHolder) follow(r->worldsScrollBar.get(), r->worldsScrollRectHolder->GetComponent<ScrollRectSnapController>());
    // The strip is looked up directly instead of through LevelsStrip, which logs a warning when
    // there is none. This runs on each Update and would fill the log.
    const int w = G::state.selection.selectedWorld;
    if (r->levelsScrollRectsHolder && w >= 0 && w < r->levelsScrollRectsHolder->childCount()) {
        engine::GameObject* strip = r->levelsScrollRectsHolder->GetChild(w);
        if (strip->activeInHierarchy() && strip->childCount() > 0)
            follow(r->levelsScrollBar.get(), strip->GetChild(0)->GetComponent<ScrollRectSnapController>());
    }
}

ScrollRectSnapController* LevelSelectManager::WorldsStrip() const {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->worldsScrollRectHolder) return nullptr;
    auto* strip = r->worldsScrollRectHolder->GetComponent<ScrollRectSnapController>();
    // Callers read snapPositions straight after this call, so the layout is asked for before the
    // strip is returned.
    if (strip) strip->EnsureLaidOut();
    return strip;
}

// Returns the holder that is switched on and off for a world; the snapping controller sits on its
// first child. Indexes count from 0, while the warnings count from 1.
engine::GameObject* LevelSelectManager::LevelsStripObject(int world) const {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->levelsScrollRectsHolder || world < 0 || world >= r->levelsScrollRectsHolder->childCount()) {
        engine::Log::Warning("The map has no levels strip for world " + engine::FormatInt(world + 1));
        return nullptr;
    }
    return r->levelsScrollRectsHolder->GetChild(world);
}

ScrollRectSnapController* LevelSelectManager::LevelsStrip(int world) const {
    engine::GameObject* strip = LevelsStripObject(world);
    if (!strip || strip->childCount() == 0) return nullptr;
    auto* controller = strip->GetChild(0)->GetComponent<ScrollRectSnapController>();
    // A strip that is not active comes back without being laid out. A caller that needs its snap
    // positions has to activate the holder first, as Awake does.
    if (controller && strip->activeInHierarchy()) controller->EnsureLaidOut();
    return controller;
}

engine::GameObject* LevelSelectManager::LevelCardObject(int world, int level) const {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->levelsScrollRectsHolder) return nullptr;
    // The names count from 1: world 1, level 4 is looked up as "LevelsHolder2/Holder/Level5".
    // Searching by name also means that an ad cell among the cards does not shift the result,
    // unlike the slot numbers from LevelSlot.
    engine::GameObject* card = r->levelsScrollRectsHolder->Find("LevelsHolder" + engine::FormatInt(world + 1) + "/Holder/Level" +
                                                                engine::FormatInt(level + 1));
    if (!card)
        engine::Log::Warning("The map has no card for level " + engine::FormatInt(level + 1) + " of world " +
                             engine::FormatInt(world + 1));
    return card;
}

engine::GameObject* LevelSelectManager::WorldCardObject(int world) const {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->worldsScrollRectHolder || world < 0 || world >= r->worldsScrollRectHolder->childCount()) {
        engine::Log::Warning("The map has no card for world " + engine::FormatInt(world + 1));
        return nullptr;
    }
    return r->worldsScrollRectHolder->GetChild(world);
}

// Converts a level index to its place in the strip, where an ad cell may take up a slot. With the
// ad at slot 3, levels 0 to 2 keep their numbers and level 3 moves to slot 4. Amazon builds and
// strips without an ad are not shifted.
int LevelSelectManager::LevelSlot(const ScrollRectSnapController& strip, int level) {
    if (G::state.platform.isAmazon || !strip.hasNativeAd || strip.nativeAdIndex < 0 || level < strip.nativeAdIndex) return level;
    return level + 1;
}

void LevelSelectManager::SnapWorldsStrip(int world) {
    ScrollRectSnapController* strip = WorldsStrip();
    // An empty strip has to leave here, because the clamp below would get an upper bound of -1,
    // under its lower bound of 0.
    if (!strip || strip->snapPositions.empty()) return;
    const int w = std::clamp(world, 0, static_cast<int>(strip->snapPositions.size()) - 1);
    strip->currentElement = w;
    strip->newLerpPosition = {strip->snapPositions[static_cast<size_t>(w)], 0, 0};
    strip->SetContentPosition(strip->newLerpPosition);
    // Card 0 is switched off before card w is switched on. The order matters when w is 0:
    // reversed, the selected card would end up off. The card after w may lie one past the end, and
    // that case is left to SetCell.
    strip->SetCell(0, false, false);
    strip->SetCell(w, true, 4, true);
    if (w >= 1) strip->SetCell(w - 1, true, 3, true);
    strip->SetCell(w + 1, true, 3, true);
    strip->SetVisibleElements();
}

// Expects a slot, not a level index; the two differ behind an ad cell, so a level goes through
// LevelSlot first. A slot outside the strip is clamped to the nearest end.
void LevelSelectManager::SnapLevelsStrip(ScrollRectSnapController& strip, int slot) {
    if (strip.snapPositions.empty()) return;
    const int i = std::clamp(slot, 0, static_cast<int>(strip.snapPositions.size()) - 1);
    strip.currentElement = i;
    strip.newLerpPosition = {strip.snapPositions[static_cast<size_t>(i)], 0, 0};
    // The first card is reset before the chosen one is set, so that slot 0, when it is the chosen
    // one, finishes switched on.
    strip.SetCell(0, false, false);
    strip.SetCell(i, true, true);
    // The neighbours take taps too: a tap on one pages toward it.
    strip.SetCell(i - 1, false, true);
    strip.SetCell(i + 1, false, true);
    strip.SetVisibleElements();
    strip.SetContentPosition(strip.newLerpPosition);
}

void LevelSelectManager::BindArrows(ScrollRectSnapController* strip) {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !strip) return;
    // The listeners stay on the buttons after this call, so they hold a Ref and test it on each
    // press: a strip that has been destroyed is then passed over.
    const engine::Ref<ScrollRectSnapController> target(strip);
    if (engine::Button* forward = r->currentScrollForwardButton.get()) {
        // One pair of arrows serves all strips. Without this removal, a press would also move the
        // strips bound earlier.
        forward->onClick().RemoveAllListeners();
        forward->onClick().AddListener([target] {
            if (ScrollRectSnapController* s = target.get()) s->ForwardButtonPressed();
        });
    }
    if (engine::Button* backward = r->currentScrollBackwardButton.get()) {
        backward->onClick().RemoveAllListeners();
        backward->onClick().AddListener([target] {
            if (ScrollRectSnapController* s = target.get()) s->BackwardButtonPressed();
        });
    }
    strip->forwardButton = r->currentScrollForwardButton;
    strip->backwardButton = r->currentScrollBackwardButton;
    // Marks the bound strip as the one that drives the arrows and clears the mark on the others.
    // The comparison does both at once, as it is true only for the strip passed in.
    if (r->worldsScrollRectHolder)
        if (auto* worlds = r->worldsScrollRectHolder->GetComponent<ScrollRectSnapController>()) worlds->drivesArrows = worlds == strip;
    if (r->levelsScrollRectsHolder)
        for (int w = 0; w < r->levelsScrollRectsHolder->childCount(); ++w) {
            engine::GameObject* levels = r->levelsScrollRectsHolder->GetChild(w);
            if (levels->childCount() == 0) continue;
            if (auto* s = levels->GetChild(0)->GetComponent<ScrollRectSnapController>()) s->drivesArrows = s == strip;
        }
}

void LevelSelectManager::StartIdleAnimations(int world, int notIndex, int notWorld) {
    engine::GameObject* strip = LevelsStripObject(world);
    if (!strip || strip->childCount() == 0) return;
    // The routine is given the holder's first child, the same object that carries the snapping
    // controller.
    StartCoroutine(SetAnimationsForSelectedWorld(strip->GetChild(0), notIndex, notWorld));
}

// ---- The start button.

void LevelSelectManager::PlayButtonPressed() {
    // There is no level to go to: the message again instead.
    if (ShowConfigurationError()) return;
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (r && r->startButton) {
        // The button is its own guard: the first press disables it, and a second press finds it
        // disabled and starts no second coroutine. The configuration check comes earlier, so the
        // button stays usable when there is only an error to show.
        if (!r->startButton->enabled()) return;
        r->startButton->SetEnabled(false);
    }
    StartCoroutine(kPlayButtonCoroutine);
}

// Takes one of two roads. A player with the first story completed or the regular tutorial stored
// gets the map, with its interstitial and any pending unlock; anyone else goes directly to level 0
// of world 0. Should the level table be empty, the second road opens the map instead.
engine::Routine LevelSelectManager::PlayButtonCoroutine() {
    if (SoundManager* sound = Sound()) sound->Play_ButtonClick();
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r) co_return;
    if (G::state.story.firstStoryCompleted || engine::PlayerPrefs::HasKey(prefs::kTutorialCompletedRegular)) {
        // The map road.
        const engine::Ref<MenuManager> manager = r->menuManager;
        if (manager && manager->currentMenu) manager->CloseMenu(manager->currentMenu->gameObject());
        co_await engine::WaitForSeconds{kStartToMapSeconds};
        // The menu can be replaced during the wait, so the registry is fetched and tested again
        // rather than reused.
        r = LevelSelectControler::Instance();
        if (!r) co_return;
        if (manager) manager->ShowMenu(r->levelSelectMenu.get());
        if (KestrovaCMS* cms = KestrovaCMS::Instance()) {
            if (G::state.platform.isAmazon)
                cms->ShowChartboostAd();
            else
                cms->ShowInterstitial(KestrovaCMS::startButtonInterstitial);
        }
        // Awake left this unlock pending until the map is in view. The flag is cleared once the
        // routine has been started, so the next press of the start button does not run it again
        // and the idle animations play instead.
        if (G::state.flow.playWorldUnlockedOnStart) {
            StartCoroutine(kUnlockNewWorldOrLevel);
            G::state.flow.playWorldUnlockedOnStart = false;
        } else {
            PlayAnimationsForCurrentWorld();
        }
        CheckStartButtonRatePrompt();
        co_return;
    }
    // The first run: straight into the first level, no map and no interstitial.
    if (G::state.levels.levelTypes.empty() || G::state.levels.levelTypes[0].empty()) {
        engine::Log::Warning("There is no first level to start; the map opens instead");
        if (r->menuManager) r->menuManager->ShowMenu(r->levelSelectMenu.get());
        co_return;
    }
    G::state.selection.selectedWorld = 0;
    if (r->clickBlocker) r->clickBlocker->SetActive(true);
    G::state.selection.selectedLevel = 0;
    selectedLevel = 0;
    // The check above proves that levelTypes has this entry. levelLocations is read at the same
    // indexes, so the two tables must have the same shape.
    G::state.selection.gameMode = G::state.levels.levelTypes[0][0];
    G::state.selection.locationIndex = G::state.levels.levelLocations[0][0];
    G::state.flow.alreadyEnteredLevelSelectPhase = true;
    if (engine::GameObject* card = LevelCardObject(0, 0)) Play(card->GetComponent<engine::Animator>(), "LevelUnlockedClick");
    G::state.selection.sceneToLoad = "Level";
    // Set while the blocker is already up and before the content check begins, so that Update can
    // follow this start in the same way as one from Launch.
    launchPending_ = true;
    if (AssetBundleManager* content = AssetBundleManager::Instance())
        content->AssetBundleDownloadSceneCheck();
    else
        engine::Log::Warning("No content manager: the level cannot be checked or started");
    if (SoundManager* sound = Sound()) {
        sound->Stop_MenuMusic();
        sound->Play_LevelSelected();
    }
}

// ---- Worlds.

void LevelSelectManager::WorldSelected(int worldIndex) {
    // An accepted tap closes this gate, and it stays closed while the levels are shown.
    // CanClickOnWorldRegulator opens it again after the way back to the worlds.
    if (!canSelectWorld) return;
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r) return;
    // A tap on a locked world still moves the selection to it but opens no strip. The gate is left
    // open, so another world can be tapped at once.
    if (!WorldOpen(worldIndex)) {
        if (worldIndex != G::state.selection.selectedWorld) {
            G::state.selection.selectedWorld = worldIndex;
            selectedWorld = worldIndex;
        }
        if (engine::GameObject* card = WorldCardObject(worldIndex)) Play(card->GetComponent<engine::Animator>(), "WorldLockedClick");
        if (SoundManager* sound = Sound()) sound->Play_LockedWorldClick();
        return;
    }
    canSelectWorld = false;
    // A change of world also plays the state that makes the level selection visible, and starts
    // the strip change. A tap on the world already selected skips this and goes straight to the
    // transition below.
    if (worldIndex != G::state.selection.selectedWorld) {
        G::state.selection.selectedWorld = worldIndex;
        Play(r->worldLevelAnimator, "WorldSelectedLevelSelectionVisible");
        selectedWorld = worldIndex;
        if (engine::GameObject* strip = LevelsStripObject(selectedWorld)) StartCoroutine(RefreshLevelsCoroutine(strip));
    }
    G::state.selection.selectedWorld = worldIndex;
    selectedWorld = worldIndex;
    Play(r->worldLevelAnimator, "WorldsToLevels");
    Play(r->mainMenuBackground, "BackgroundWorldsToLevels");
    Play(r->backButtonWorldsLevelsAnimator, "BackButtonShow");
    // When the world has changed, this is the second start of the routine. Whichever instance runs
    // second finds refreshLevelsWorking set and ends, so the strip is switched once.
    if (engine::GameObject* strip = LevelsStripObject(selectedWorld)) StartCoroutine(RefreshLevelsCoroutine(strip));
    if (SoundManager* sound = Sound()) sound->Play_WorldsToLevelsSwipe();
}

engine::Routine LevelSelectManager::RefreshLevelsCoroutine(engine::GameObject* selectedWorldLevelsScrollRectHolder) {
    if (refreshLevelsWorking) co_return;
    refreshLevelsWorking = true;
    // The pointer passed in may no longer be valid after the wait, so a Ref is taken now and
    // tested later.
    const engine::Ref<engine::GameObject> target(selectedWorldLevelsScrollRectHolder);
    co_await engine::WaitForSeconds{kStripSwitchSeconds};
    // The old strip is switched off before the new one is switched on. Both can be the same strip
    // when a world is opened again; in the reverse order it would end up hidden.
    if (engine::GameObject* last = LevelsStripObject(lastSelectedWorld)) last->SetActive(false);
    lastSelectedWorld = selectedWorld;
    if (!target || target->childCount() == 0) {
        // Each way out after the wait has to clear this flag. If it stayed set, no strip could be
        // opened again and BackToWorldSelectButton would ignore its taps.
        refreshLevelsWorking = false;
        co_return;
    }
    target->SetActive(true);
    auto* strip = target->GetChild(0)->GetComponent<ScrollRectSnapController>();
    if (!strip) {
        engine::Log::Warning("The levels strip " + target->name() + " has no snapping controller");
        refreshLevelsWorking = false;
        co_return;
    }
    strip->SetScrollRect();
    BindArrows(strip);
    // currentElement still names the card that was in the middle when this strip was last used. It
    // is switched off before the strip jumps to card 0; if it was card 0 already, the calls below
    // switch it on again.
    strip->SetCell(strip->currentElement, false, false);
    if (!strip->snapPositions.empty()) {
        // A strip always opens on its first card.
        strip->currentElement = 0;
        strip->newLerpPosition = {strip->snapPositions[0], 0, 0};
        strip->SetCell(0, true, true);
        strip->SetCell(1, false, true);
        strip->SetVisibleElements();
        strip->SetContentPosition(strip->newLerpPosition);
    }
    refreshLevelsWorking = false;
    // Started after the flag is cleared and the strip is active, so the idle animations run on
    // cards that are already in place.
    StartCoroutine(SetAnimationsForSelectedWorld(target->GetChild(0), -1, -1));
}

void LevelSelectManager::BackToWorldSelectButton() {
    // While a strip is being opened the way back is refused. Otherwise the routine still waiting
    // could switch the strip on after this method had arranged for it to be switched off.
    if (refreshLevelsWorking) return;
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r) return;
    StartCoroutine(kTurnOffCurrentLevelSelectScroll);
    Play(r->worldLevelAnimator, "LevelsToWorlds");
    StartCoroutine(kCanClickOnWorldRegulator);
    Play(r->mainMenuBackground, "BackgroundLevelsToWorlds");
    // The arrows return to the worlds strip at once, without waiting for the animation, so a press
    // during the transition no longer moves the levels.
    BindArrows(WorldsStrip());
    Play(r->backButtonWorldsLevelsAnimator, "BackButtonHide");
    if (SoundManager* sound = Sound()) sound->Play_WorldsToLevelsSwipe();
}

engine::Routine LevelSelectManager::TurnOffCurrentLevelSelectScroll() {
    co_await engine::WaitForSeconds{kStripOffSeconds};
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->levelsScrollRectsHolder) co_return;
    // The world is read after the wait, so the strip switched off is that of the world selected at
    // this moment, not when the routine began.
    const int w = G::state.selection.selectedWorld;
    if (w >= 0 && w < r->levelsScrollRectsHolder->childCount()) r->levelsScrollRectsHolder->GetChild(w)->SetActive(false);
}

engine::Routine LevelSelectManager::CanClickOnWorldRegulator() {
    // Closed here as well as by WorldSelected, because ProgressRestartedCoroutine can start this
    // routine while the gate is open.
    canSelectWorld = false;
    co_await engine::WaitForSeconds{kWorldGateSeconds};
    canSelectWorld = true;
}

// ---- Levels.

void LevelSelectManager::LevelSelected(int levelIndex) {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r) return;
    engine::GameObject* strip = r->levelsScrollRectsHolder && selectedWorld >= 0 &&
                                        selectedWorld < r->levelsScrollRectsHolder->childCount()
                                    ? r->levelsScrollRectsHolder->GetChild(selectedWorld)
                                    : nullptr;
    // A level can be chosen only while its strip is on show and no launch is under way; Launch
    // clears canSelectLevel, and Update sets it again if the start fails.
    if (!strip || !strip->activeInHierarchy() || !canSelectLevel) return;
    // Taps are ignored while the worlds strip is still moving sideways. Its ScrollRect sits on the
    // parent of the object that holds the world cards.
    if (r->worldsScrollRectHolder && r->worldsScrollRectHolder->parent())
        if (auto* worlds = r->worldsScrollRectHolder->parent()->GetComponent<engine::ScrollRect>())
            if (worlds->velocity().x != 0) return;
    // Both indexes are checked against the star table before it is read, since the level index
    // comes from the button that was tapped.
    const int w = G::state.selection.selectedWorld;
    if (w < 0 || static_cast<size_t>(w) >= G::state.levels.levelStars.size() || levelIndex < 0 ||
        static_cast<size_t>(levelIndex) >= G::state.levels.levelStars[static_cast<size_t>(w)].size())
        return;
    // A negative count is a locked level, while 0 is an open level without stars. With {4, 0, -1},
    // index 1 launches and index 2 only plays the locked animation and sound.
    if (G::state.levels.levelStars[static_cast<size_t>(w)][static_cast<size_t>(levelIndex)] < 0) {
        if (engine::GameObject* card = LevelCardObject(selectedWorld, levelIndex))
            Play(card->GetComponent<engine::Animator>(), "LevelLockedClick");
        if (SoundManager* sound = Sound()) sound->Play_LockedWorldClick();
        return;
    }
    Launch(levelIndex);
}

// Expects an index that LevelSelected has already checked. The selection, the scene name and
// launchPending_ are all written before the content check is called, so whatever the check sets
// off finds the new choice. Taps stay blocked until the level loads or Update sees that the start
// was given up.
void LevelSelectManager::Launch(int levelIndex) {
    LevelSelectControler* r = LevelSelectControler::Instance();
    canSelectLevel = false;
    if (r && r->clickBlocker) r->clickBlocker->SetActive(true);
    G::state.selection.selectedLevel = levelIndex;
    selectedLevel = levelIndex;
    G::state.flow.alreadyEnteredLevelSelectPhase = true;
    G::state.selection.sceneToLoad = "Level";
    launchPending_ = true;
    if (AssetBundleManager* content = AssetBundleManager::Instance())
        content->AssetBundleDownloadSceneCheck();
    else
        engine::Log::Warning("No content manager: the level cannot be checked or started");
    if (SoundManager* sound = Sound()) {
        sound->Stop_MenuMusic();
        sound->Play_LevelSelected();
    }
}

engine::Routine LevelSelectManager::ShowLoadingDepartAnimation() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->loadingHolder) co_return;
    // The curtain is held by a Ref and tested again after the wait, because the scene may have
    // been replaced in the meantime. The registry is not touched again.
    const engine::Ref<engine::GameObject> curtain = r->loadingHolder;
    curtain->SetActive(true);
    if (auto* loading = curtain->GetComponent<LoadingControler>()) loading->SetGameplayIconAndText();
    // The curtain is activated before its animation is started, and the animator sits on its first
    // child, not on the curtain itself.
    if (curtain->childCount() > 0) Play(curtain->GetChild(0)->GetComponent<engine::Animator>(), kCurtainDepartingState);
    co_await engine::WaitForSeconds{kCurtainDepartSeconds};
    if (curtain) curtain->SetActive(false);
}

void LevelSelectManager::PlayAnimationsForCurrentWorld() {
    // Awake delays this call after a return from a level, while the start button and the progress
    // reset call it directly. The click sound comes with it in all three cases.
    StartIdleAnimations(G::state.selection.selectedWorld, unlockingLevel_, -1);
    if (SoundManager* sound = Sound()) sound->Play_ButtonClick();
}

engine::Routine LevelSelectManager::LoadLevelAfterDelay(float /*delay*/) {
    LevelSelectControler* registry = LevelSelectControler::Instance();
    engine::GameObject* curtain = registry ? registry->loadingHolder.get() : nullptr;
    if (curtain) {
        // Raising the curtain also tells Update that the launch succeeded: it sees the active
        // curtain and stops waiting for a failure.
        curtain->SetActive(true);
        if (auto* loading = curtain->GetComponent<LoadingControler>()) {
            loading->SetGameplayIconAndText();
            loading->IconPlayFirst();
        }
        if (curtain->childCount() > 0)
            if (auto* animator = curtain->GetChild(0)->GetComponent<engine::Animator>())
                animator->Play(kCurtainArrivingState);
    } else {
        engine::Log::Warning("The main menu has no curtain; the loading scene follows without one");
    }
    // The wait gives the curtain time to arrive before the scene changes. It lasts kCurtainSeconds
    // whatever delay the caller passed, and it runs even when there is no curtain.
    co_await engine::WaitForSeconds{kCurtainSeconds};
    std::string error;
    // LoadScene reports a failure through its result and the error text. The failure is logged and
    // the routine ends, leaving the current scene in place.
    if (!engine::Engine::Current().LoadScene(kLoadingScene, &error))
        engine::Log::Error("Can't load scene: " + error);
}

engine::Routine LevelSelectManager::ShowPlusCoinsAnimation() {
    // The routine runs on the ad bridge's object, which outlives this menu. It holds on to this
    // menu's own objects, taken now: once this menu is replaced (by a level, or by a new menu
    // within the animation) they are gone and nothing else is touched. Nothing of the controller
    // is read after a wait, as it may be gone too.
    LevelSelectControler* registry = LevelSelectControler::Instance();
    const engine::Ref<engine::GameObject> holder = registry ? registry->plusCoinsHolder : nullptr;
    const engine::Ref<engine::Text> number = registry ? registry->plusCoinsNumberText : nullptr;
    co_await engine::WaitForSeconds{0.3f};
    if (!holder) co_return;
    holder->SetActive(true);
    // A configured reward of 50 reads "+50". The amount comes from the global state, which does
    // not depend on this menu still being there.
    if (number) number->SetText("+" + engine::FormatInt(GlobalVariables::state.configuration.coinsForWatchedVideo));
    if (holder->childCount() > 0)
        if (auto* animator = holder->GetChild(0)->GetComponent<engine::Animator>()) animator->Play(kPlusCoinsState, 0, 0);
    co_await engine::WaitForSeconds{2.6f};
    if (holder) holder->SetActive(false);
}

void LevelSelectManager::ShowCurrentLevelNativeAd() {
    // Agrees with LevelSlot, which gives the ad no slot in Amazon builds.
    if (GlobalVariables::state.platform.isAmazon) return;
    engine::Engine* engine = engine::Engine::TryCurrent();
    engine::GameObject* cell = engine ? engine->Find(kNativeAdPath) : nullptr;
    if (!cell) return;
    // The cell's component comes with the level list; it answers "LoadAd" by name.
    if (!cell->SendMessage(FacebookNativeAd::kLoadAd)) engine::Log::Warning("The native-ad cell does not load ads");
}

void LevelSelectManager::WatchVideoAd() {
    // The parsed number is used without a test, so coinsVideoReward has to be the text of a whole
    // number.
    if (!GlobalVariables::state.platform.isAmazon)
        if (KestrovaCMS* cms = KestrovaCMS::Instance())
            cms->IsVideoRewardAvailable(*engine::ParseInt(KestrovaCMS::coinsVideoReward));
    if (SoundManager* sound = SoundManager::Instance()) sound->Play_ButtonClick();
}

void LevelSelectManager::QuitGameButtonClick() {
    if (GlobalVariables::state.platform.isAmazon) return;
    if (KestrovaCMS* cms = KestrovaCMS::Instance()) cms->ShowExitInterstitial(KestrovaCMS::exitInterstitial);
}

void LevelSelectManager::ResetProgress() {
    using G = GlobalVariables;
    // The reset works in three places: the tables in memory, the stored preferences, and the first
    // card on the map. Memory and storage must change together, or the old progress would come
    // back at the next start. Coins and tutorial flags are not written here.
    G::state.story.storyLocations.clear();
    G::state.story.choiceXmlNames.clear();
    G::state.story.listOfConditions.clear();
    G::state.story.completedStoryXMLs.clear();
    for (std::string_view key : {prefs::kStoryLocations, prefs::kChoiceXmls, prefs::kConditions, prefs::kCompletedXMLs})
        engine::PlayerPrefs::SetString(key, "");
    G::state.story.lastPlayedStoryWorld = -1;
    G::state.story.lastPlayedStoryLevel = -1;
    engine::PlayerPrefs::SetInt(prefs::kLastPlayedStoryWorld, -1);
    engine::PlayerPrefs::SetInt(prefs::kLastPlayedStoryLevel, -1);
    for (size_t w = 0; w < G::state.levels.levelTypes.size(); ++w) {
        const int world = static_cast<int>(w);
        const int levels = static_cast<int>(G::state.levels.levelTypes[w].size());
        // One set of records feeds both the tables in memory and the stored string, so the two
        // cannot disagree. levelPoints and levelStars are indexed by the worlds of levelTypes and
        // must have at least as many entries.
        const auto records = LevelRecords::FirstStartRecords(world, levels);
        G::state.levels.levelPoints[w].clear();
        G::state.levels.levelStars[w].clear();
        for (const auto& r : records) {
            G::state.levels.levelPoints[w].push_back(r.points);
            G::state.levels.levelStars[w].push_back(r.stars);
        }
        engine::PlayerPrefs::SetString(prefs::StarsPointsKey(world),
                                       LevelRecords::FormatStarsPoints(records));
        engine::PlayerPrefs::SetString(prefs::DifficultiesKey(world),
                                       LevelRecords::FirstStartDifficulties(levels));
    }
    // The global selection and this object's own copy are reset together, because LevelSelected
    // finds the strip by one and the star counts by the other.
    G::state.selection.selectedWorld = 0;
    G::state.selection.selectedLevel = 0;
    selectedWorld = 0;
    selectedLevel = 0;
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (r) Play(r->worldLevelAnimator, "WorldSelectedLevelSelectionVisible");
    // The map is rebuilt once the settings close.
    progresRestarted = true;
    // The first card is emptied right away; the other cards wait for the rebuild that
    // BackFromSettings starts.
    if (engine::GameObject* card = LevelCardObject(0, 0))
        if (auto* face = card->GetComponent<LevelInterface>()) {
            if (face->pointsToNextStarHolder) face->pointsToNextStarHolder->SetActive(true);
            for (engine::Image* star : {face->star1FillImage.get(), face->star2FillImage.get(), face->star3FillImage.get(),
                                        face->star4FillImage.get(), face->star5FillImage.get()})
                if (star) star->SetFillAmount(0);
        }
    // One save at the end covers all the keys written above.
    engine::PlayerPrefs::Save();
    // Once per visit of the menu.
    DisableSettingsButton("ResetProgressButton");
}

void LevelSelectManager::ResetAllTutorials() {
    // Clears the stored key and the flag in memory for modes 0 to 9. Deleting the key alone would
    // leave the tutorial marked as played for the rest of this session.
    // CheckIfAtLeastOneTutorialIsPlayed uses the same bound, and the two must stay equal.
    for (int mode = 0; mode < 10; ++mode) {
        engine::PlayerPrefs::DeleteKey(GlobalVariables::TutorialKey(mode));
        *GlobalVariables::TutorialFlag(mode) = false;
    }
    GlobalVariables::FlurryEvent("TutorialsResetButtonClicked");
    // Kept at once: a reset the player saw must not come undone if the app is closed next.
    engine::PlayerPrefs::Save();
    DisableSettingsButton("ResetButton");
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (r && r->menuManager) {
        r->menuManager->ShowMenu(r->levelSelectMenu.get());
        // This leaves the settings as their close button does.
        BackFromSettings();
    }
    if (SoundManager* sound = Sound()) sound->Play_ButtonClick();
}

void LevelSelectManager::DisableSettingsButton(const char* path) {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->menuManager) return;
    // The name passed in is that of a holder, and the button itself is on the holder's child
    // "Panel": "ResetButton" leads to ResetButton/Panel. The button stays in view and only stops
    // responding. A missing holder, panel or button ends in the same warning.
    engine::GameObject* holder = r->menuManager->gameObject()->FindDeep(path);
    engine::GameObject* panel = holder ? holder->Find("Panel") : nullptr;
    if (auto* button = panel ? panel->GetComponent<engine::Button>() : nullptr)
        button->SetInteractable(false);
    else
        engine::Log::Warning(std::string("The settings have no button ") + path + "/Panel");
}

// ---- Opening and closing the settings.

namespace {

// The coin bar is the parent of the coin counter's parent; its canvas takes its taps.
void CoinBarTakesTaps(bool on) {
    LevelSelectControler* r = LevelSelectControler::Instance();
    engine::GameObject* counter = r && r->coinsNumber ? r->coinsNumber->gameObject()->parent() : nullptr;
    engine::GameObject* bar = counter ? counter->parent() : nullptr;
    if (auto* canvas = bar ? bar->GetComponent<engine::Canvas>() : nullptr) canvas->SetRaycastEnabled(on);
}

}  // namespace

void LevelSelectManager::ShowSettingsMenu() {
    // Has to be undone by BackFromSettings on each way out of the settings, or the coin bar would
    // stay dead to taps. The back key and ResetAllTutorials both lead there.
    CoinBarTakesTaps(false);
    if (SoundManager* sound = Sound()) sound->Play_ButtonClick();
}

void LevelSelectManager::BackFromSettings() {
    CoinBarTakesTaps(true);
    // Called directly because the last argument is 1, where the Play helper passes 0.
    if (LevelSelectControler* r = LevelSelectControler::Instance(); r && r->worldLevelAnimator)
        r->worldLevelAnimator->Play("WorldSelectedLevelSelectionVisible", 0, 1);
    if (ScrollRectSnapController* worlds = WorldsStrip()) worlds->SetLerpPositionToClosestSnapPoint();
    // The routine clears progresRestarted as its first step, so closing the settings again does
    // not rebuild the map a second time.
    if (progresRestarted) StartCoroutine(kProgressRestartedCoroutine);
}

void LevelSelectManager::BackKeyOnSettings() {
    if (!engine::Engine::Current().input().GetKeyDown(engine::KeyCode::Escape)) return;
    LevelSelectControler* r = LevelSelectControler::Instance();
    // While a pop-up is open the back key is not for the settings beneath it, so their closing
    // steps must not run.
    if (!r || !r->menuManager || r->menuManager->currentPopUpMenu) return;
    // The menu manager takes the back key to the map itself; the closing steps are this menu's.
    const MenuManager& manager = *r->menuManager;
    // This works by the current menu's name, so it has to run while the settings still are the
    // current menu in the frame of the key press.
    if (manager.currentMenu && manager.currentMenu->gameObject()->name() == MenuManager::kSettings) BackFromSettings();
}

void LevelSelectManager::PlayButtonClickSound() {
    if (SoundManager* sound = Sound()) sound->Play_ButtonClick();
}

engine::Routine LevelSelectManager::ProgressRestartedCoroutine() {
    progresRestarted = false;
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r) co_return;
    // If the map is already in its worlds state, there is no transition to play. Otherwise the
    // level strip is switched off, the map goes back to the worlds, and the gate reopens after its
    // delay.
    if (r->worldLevelAnimator && !r->worldLevelAnimator->IsInState("LevelsToWorlds")) {
        StartCoroutine(kTurnOffCurrentLevelSelectScroll);
        r->worldLevelAnimator->SetTrigger("Worlds");
        StartCoroutine(kCanClickOnWorldRegulator);
        Play(r->mainMenuBackground, "BackgroundLevelsToWorlds");
        Play(r->backButtonWorldsLevelsAnimator, "BackButtonShow");
    }
    co_await engine::WaitForSeconds{0.2f};
    // Each wait may outlast the menu, so the registry is fetched and tested again after both of
    // them.
    r = LevelSelectControler::Instance();
    if (!r) co_return;
    G::state.selection.selectedWorld = 0;
    if (ScrollRectSnapController* worlds = WorldsStrip(); worlds && !worlds->snapPositions.empty()) {
        // Moves the strip to its first card without touching the cells; SnapWorldsStrip does the
        // full job after the second short wait.
        worlds->currentElement = 0;
        worlds->newLerpPosition = {worlds->snapPositions[0], 0, 0};
        worlds->SetContentPosition(worlds->newLerpPosition);
    }
    co_await engine::WaitForSeconds{0.02f};
    r = LevelSelectControler::Instance();
    if (!r) co_return;
    SnapWorldsStrip(0);
    BindArrows(WorldsStrip());
    Play(r->backButtonWorldsLevelsAnimator, "BackButtonHide");
    // Every card is filled again from the reset tables, so nothing of the old progress shows.
    ResetCardFaces();
    SetWorldAndLevelsParameters();
    SetCardThumbnails();
    // Puts the locked worlds into their locked idle state, judged by the tables that ResetProgress
    // has just rewritten. The loop stops at the shorter of cards and tables, so a surplus card is
    // left as it is.
    if (r->worldsScrollRectHolder)
        for (int w = 0; w < r->worldsScrollRectHolder->childCount() && static_cast<size_t>(w) < G::state.levels.levelStars.size(); ++w)
            if (!WorldOpen(w))
                if (auto* animator = r->worldsScrollRectHolder->GetChild(w)->GetComponent<engine::Animator>())
                    animator->Play("WorldLockedIdle", 0, 0);
    PlayAnimationsForCurrentWorld();
    RefreshTexts();
}

void LevelSelectManager::SoundOnOff() {
    // The switch is animated after the sound manager has changed its setting, because the line
    // below reads the new value. Without a sound manager the value does not change and the switch
    // shows it as it was.
    if (SoundManager* sound = Sound()) sound->SoundOnOff();
    if (LevelSelectControler* r = LevelSelectControler::Instance())
        Play(r->toggleSoundAnimator, SoundManager::soundOn == 1 ? "ToggleSwitchON" : "ToggleSwitchOFF");
}

void LevelSelectManager::MusicOnOff() {
    // Same order as in SoundOnOff: change first, then show the value that resulted.
    if (SoundManager* sound = Sound()) sound->MusicOnOff();
    if (LevelSelectControler* r = LevelSelectControler::Instance())
        Play(r->toggleMusicAnimator, SoundManager::musicOn == 1 ? "ToggleSwitchON" : "ToggleSwitchOFF");
}

void LevelSelectManager::NotificationsButton() {
    // The new value is stored as 1 or 0 and saved at once, before the reminders are dealt with.
    // Switching off also has to cancel those already scheduled, which could otherwise still
    // appear; if there is no NotificationsManager on the global object, only the setting changes.
    G::state.settings.notificationsOn = !G::state.settings.notificationsOn;
    engine::PlayerPrefs::SetInt(prefs::kNotificationsOn, G::state.settings.notificationsOn ? 1 : 0);
    engine::PlayerPrefs::Save();
    // Switched on, nothing is scheduled until the app next goes to the background.
    if (!G::state.settings.notificationsOn)
        if (GlobalVariables* blackboard = G::globalVariables.get())
            if (auto* reminders = blackboard->GetComponent<NotificationsManager>()) reminders->CancelAllNotificationsLocaly();
    if (LevelSelectControler* r = LevelSelectControler::Instance())
        Play(r->toggleNotificationsAnimator, G::state.settings.notificationsOn ? "ToggleButtonON" : "ToggleButtonOFF");
    if (SoundManager* sound = Sound()) sound->Play_ButtonClick();
}

bool LevelSelectManager::CheckIfAtLeastOneTutorialIsPlayed() const {
    // Goes by whether a key exists, not by its value: a stored 0 would count as played too. That
    // is why ResetAllTutorials deletes the keys instead of setting them to 0.
    for (int mode = 0; mode < 10; ++mode)
        if (engine::PlayerPrefs::HasKey(GlobalVariables::TutorialKey(mode))) return true;
    return false;
}

}  // namespace game
