#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/menu/ScrollRectSnapController.h"
#include "game/state/MainMenuController.h"
#include "game/state/PublishedAs.h"

namespace engine {
class Animator;
}

namespace game {

// The main menu's controller: the start screen's button with its two roads (straight into the
// first level on a first run, else the level map), the worlds strip and one levels strip per
// world, choosing a world or a level, the launch through the content check and the curtain into
// the loading scene, the return from a level with its pending unlock, and the card faces.
class LevelSelectManager : public MainMenuController {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kLoadingScene = "LoadingScene";
    static constexpr const char* kCurtainArrivingState = "LoadingTransitionArriving";
    static constexpr const char* kCurtainDepartingState = "LoadingTransitionDepartingMain";
    static constexpr const char* kPlusCoinsState = "+Coins";
    static constexpr const char* kNativeAdPath = "NativeAdHolder/NativeAdHolder";
    static constexpr float kCurtainSeconds = 2.0f;
    static constexpr float kCurtainDepartSeconds = 0.8f;
    static constexpr float kStartToMapSeconds = 0.64f;
    static constexpr float kStripSwitchSeconds = 0.34f;
    static constexpr float kStripOffSeconds = 1.0f;
    static constexpr float kWorldGateSeconds = 1.1f;
    static constexpr float kReturnAnimationsSeconds = 0.5f;
    static constexpr float kIdleDelaySeconds = 0.02f;
    // The unlock's waits: a level 0.52 + 1.4 + 1.7 s, a world 1.4 + 1.7 + 0.2 + 1.7 s.
    static constexpr float kLevelUnlockFirst = 0.52f;
    static constexpr float kLevelUnlockLocked = 1.4f;
    static constexpr float kWorldUnlockLocked = 1.4f;
    static constexpr float kUnlockPlays = 1.7f;
    static constexpr float kWorldUnlockOpen = 0.2f;
    static constexpr int kRateWorld = 4;

    // The controller of the loaded main menu; set as the last step of its creation and valid only
    // while the main menu is the loaded scene.
    static inline PublishedAs<LevelSelectManager, MainMenuController> levelSelectManager{
        MainMenuController::levelSelectManager};

    int selectedWorld = 0;
    int selectedLevel = 0;
    int lastSelectedWorld = 0;
    int totalPlayerStars = 0;
    bool refreshLevelsWorking = false;
    bool canSelectWorld = true;
    bool progresRestarted = false;

    // ---- The start screen and the map.
    void PlayButtonPressed();
    engine::Routine PlayButtonCoroutine();
    void WorldSelected(int worldIndex);
    engine::Routine RefreshLevelsCoroutine(engine::GameObject* selectedWorldLevelsScrollRectHolder);
    void BackToWorldSelectButton();
    engine::Routine TurnOffCurrentLevelSelectScroll();
    engine::Routine CanClickOnWorldRegulator();
    void LevelSelected(int levelIndex);
    engine::Routine ShowLoadingDepartAnimation();
    void PlayAnimationsForCurrentWorld();
    // The pending unlock (GlobalVariables::state.flow.worldLevelUnlock) played on the map.
    engine::Routine UnlockNewWorldOrLevel();

    // The message shown when the built-in configuration could not be read (the map is empty).
    static constexpr const char* kConfigurationErrorText =
        "The game's data could not be read, so there are no worlds to show. Please reinstall the game.";
    // Shows that message when the configuration is broken; false, and nothing shown, otherwise.
    bool ShowConfigurationError();

    // ---- Card faces.
    void SetWorldAndLevelsParameters();
    void SetNewTotalNumberOfStars();
    static std::string FormatPointsText(int points);
    engine::Routine SetAnimationsForSelectedWorld(engine::GameObject* scrollRectHolder, int notIndex, int notWorld);
    void SetCardThumbnails();

    // ---- Strips, shared with the unlock and the settings.
    void SnapWorldsStrip(int world);
    void SnapLevelsStrip(ScrollRectSnapController& strip, int slot);
    // The slot at which the card of level l stands on a strip (the ad cell takes one of its own).
    static int LevelSlot(const ScrollRectSnapController& strip, int level);
    ScrollRectSnapController* WorldsStrip() const;
    engine::GameObject* LevelsStripObject(int world) const;
    ScrollRectSnapController* LevelsStrip(int world) const;
    engine::GameObject* LevelCardObject(int world, int level) const;
    engine::GameObject* WorldCardObject(int world) const;
    // Both page arrows drive this strip from now on.
    void BindArrows(ScrollRectSnapController* strip);

    // True from a level launch until its content check hands over or gives up.
    bool launchPending() const { return launchPending_; }

    // ---- Texts and the language screen.
    // Every menu text in the selected language: the menu's holders, the cards, the games' names
    // and the screens' other labels.
    void RefreshTexts();
    // The interface text naming a mode on a level card; none for a mode the game does not have.
    static const std::string* ModeName(int mode);
    // The language buttons' selected look; codes the screen does not offer change nothing.
    void SetLanguageSelectionGraphics(const std::string& language);
    void DeselectCurrentlySelectedLanguage();
    // A language button: the looks swapped, the texts, tips and reminders of the new language,
    // the menu's texts again, the click.
    void ClickedOnLanguage(const std::string& newLanguage);
    void GoToLanguageSelect();
    void BackFromLanguageSelect();

    // ---- The settings.
    // Opening: the coin bar stops taking taps while the settings are up.
    void ShowSettingsMenu();
    // Closing, by the close button, the back key or the tutorial reset: the coin bar takes taps
    // again, the worlds strip settles on a card, and a progress reset rebuilds the map.
    void BackFromSettings();
    void PlayButtonClickSound();
    // After a progress reset: the map back on the first world, every card rebuilt from the reset
    // tables, the texts again.
    engine::Routine ProgressRestartedCoroutine();

    // The reset-progress confirm button: the story state emptied, every world's points, stars and
    // object-count difficulties back to their first-start state (in the tables and the keys), the
    // selection back to the first level; coins, settings, tutorials and prompts stay. One save.
    void ResetProgress();
    // The settings' tutorial reset: the ten completion keys deleted (without a save), the flags
    // cleared, and the analytics event "TutorialsResetButtonClicked".
    void ResetAllTutorials();
    // The settings' switches: each flips its setting, stores and saves it and turns its face.
    // Music off fades the menu track out; reminders off cancels the pending ones.
    void SoundOnOff();
    void MusicOnOff();
    void NotificationsButton();
    // True when at least one mode's tutorial key exists.
    bool CheckIfAtLeastOneTutorialIsPlayed() const;

    // ---- What the content manager and the ad bridge call.
    // The menu's curtain with the mode's icon and name, then after 2 s of game time the loading
    // scene. Started by the caller on its own (persistent) object; it reaches the menu through
    // the registry only, so it does not depend on this controller outliving its scene. The
    // argument is not used: every caller passes 2.
    engine::Routine LoadLevelAfterDelay(float delay) override;
    // "+" and the coins of a watched video over the menu for a moment; the caller starts it on
    // its own object.
    engine::Routine ShowPlusCoinsAnimation() override;
    // Asks the level list's native-ad cell for a new ad, unless this is the other-store edition.
    void ShowCurrentLevelNativeAd() override;

    // Hides the shown levels strip's ad cell (its placeholder shows) while a rate prompt is up.
    void HideCurrentLevelNativeAd();

    // ---- Prompts: rating, update, the maker's pages, the coin bar's video offer. Every prompt
    // opens through the menu manager, which shows one pop-up at a time; a refused prompt still
    // writes its key.
    static constexpr float kPlusCoinsForLikeSeconds = 2.7f;
    // The checks the menu's flows run: at creation (the fifth world's, then the second's), at
    // the start button's map road, and at the end of an unlock.
    void CheckRatePromptsAtCreation();
    void CheckStartButtonRatePrompt();
    void CheckRatePromptsAfterUnlock();
    void RateGameButton();
    void RateGameStar(int starNumber);
    void RateGameLater();
    void GoToShopToUpdateGame();
    void FollowUsOnFacebookButtonClick();
    void VisitOurWebPageClick();
    engine::Routine ShowPlusCoinsAnimationForLike();
    void AddCoinsButtonClick();
    void CancelWatchingVideoAd();
    // The more-games road (the quit pop-up's yes): the panel of games, unless this is the
    // other-store edition; its close button goes back to the menu it came from.
    void ShowCrosPromotion();
    void BackFromCrossPromotion();
    // Renames the games of both cross-promotion screens for the selected language; the menu's
    // text refresh calls it.
    void RefreshCrossPromotionNames();

    // ---- Buttons that reach the ad bridge.
    // The watch-video offer's yes button: asks for the coins video (not in the other-store
    // edition), then the click.
    void WatchVideoAd();
    // The quit button: asks for the exit interstitial; the other-store edition does nothing.
    void QuitGameButtonClick();

protected:
    // The creation: the return from a level, the strips snapped to the selection, the pending
    // unlock, the curtain, the switches, the arrows; publishes itself as its last step but one.
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OpenRatePopup();
    engine::Animator* LanguageButtonLook(const std::string& language) const;
    // The back key on the settings leads out as their close button does.
    void BackKeyOnSettings();
    // Every card back to its look as built, before the faces are filled from the tables again.
    void ResetCardFaces();
    // The settings button found by path under the menus, made not interactable.
    void DisableSettingsButton(const char* path);
    // The back key on the games panel leads back as its close button does.
    void BackKeyOnCrossPromotion();
    // A visit button: the page, the holder gone for good, the one-time coins with their "+N".
    void PayVisit(const std::string& url, engine::GameObject* holder, std::string_view key);
    void StartIdleAnimations(int world, int notIndex, int notWorld);
    void UpdateScrollBars();
    void Launch(int levelIndex);
    bool launchPending_ = false;
    // The level card whose unlock is playing (-1 for none): the return's idle pass leaves it be.
    int unlockingLevel_ = -1;
    // A rate prompt decided at creation opens when the scene starts: the menu manager switches
    // every pop-up off as it starts, which would take a prompt opened earlier away unseen.
    bool ratePromptAtStart_ = false;
    // The menu the games panel was opened from.
    engine::Ref<engine::GameObject> menuBeforePromotion_;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kCanClickOnWorldRegulator =
        engine::Named("CanClickOnWorldRegulator", &LevelSelectManager::CanClickOnWorldRegulator);
    static constexpr auto kPlayAnimationsForCurrentWorld =
        engine::Named("PlayAnimationsForCurrentWorld", &LevelSelectManager::PlayAnimationsForCurrentWorld);
    static constexpr auto kPlayButtonCoroutine =
        engine::Named("PlayButtonCoroutine", &LevelSelectManager::PlayButtonCoroutine);
    static constexpr auto kShowLoadingDepartAnimation =
        engine::Named("ShowLoadingDepartAnimation", &LevelSelectManager::ShowLoadingDepartAnimation);
    static constexpr auto kShowPlusCoinsAnimationForLike =
        engine::Named("ShowPlusCoinsAnimationForLike", &LevelSelectManager::ShowPlusCoinsAnimationForLike);
    static constexpr auto kTurnOffCurrentLevelSelectScroll =
        engine::Named("TurnOffCurrentLevelSelectScroll", &LevelSelectManager::TurnOffCurrentLevelSelectScroll);
    static constexpr auto kUnlockNewWorldOrLevel =
        engine::Named("UnlockNewWorldOrLevel", &LevelSelectManager::UnlockNewWorldOrLevel);
    static constexpr auto kProgressRestartedCoroutine =
        engine::Named("ProgressRestartedCoroutine", &LevelSelectManager::ProgressRestartedCoroutine);
};

}  // namespace game
