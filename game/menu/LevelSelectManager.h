#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

// The main menu's controller. Declared here with what the game state relies on; the menu's
// screens, the level launch and the prompts are built with the main menu.
class LevelSelectManager : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kLoadingScene = "LoadingScene";
    static constexpr const char* kCurtainArrivingState = "LoadingTransitionArriving";
    static constexpr const char* kPlusCoinsState = "+Coins";
    static constexpr const char* kNativeAdPath = "NativeAdHolder/NativeAdHolder";
    static constexpr float kCurtainSeconds = 2.0f;

    // The controller of the loaded main menu; set as the last step of its creation and valid only
    // while the main menu is the loaded scene.
    static engine::Ref<LevelSelectManager> levelSelectManager;

    // While false, a press on a level card is ignored; animation events switch it.
    bool canSelectLevel = false;

    // The reset-progress confirm button: the story state emptied, every world's points, stars and
    // object-count difficulties back to their first-start state (in the tables and the keys), the
    // selection back to the first level; coins, settings, tutorials and prompts stay. One save.
    void ResetProgress();
    // The settings' tutorial reset: the ten completion keys deleted (without a save), the flags
    // cleared, and the analytics event "TutorialsResetButtonClicked".
    void ResetAllTutorials();
    // True when at least one mode's tutorial key exists.
    bool CheckIfAtLeastOneTutorialIsPlayed() const;
    // A language button: switches the language, then the tips and reminder texts follow it.
    void ClickedOnLanguage(const std::string& newLanguage);

    // ---- What the content manager and the ad bridge call.
    // The menu's curtain with the mode's icon and name, then after 2 s of game time the loading
    // scene. Started by the caller on its own (persistent) object; it reaches the menu through
    // the registry only, so it does not depend on this controller outliving its scene. The
    // argument is not used: every caller passes 2.
    engine::Routine LoadLevelAfterDelay(float delay);
    // "+" and the coins of a watched video over the menu for a moment; the caller starts it on
    // its own object.
    engine::Routine ShowPlusCoinsAnimation();
    // Asks the level list's native-ad cell for a new ad, unless this is the other-store edition.
    void ShowCurrentLevelNativeAd();

    // ---- Buttons that reach the ad bridge.
    // The watch-video offer's yes button: asks for the coins video (not in the other-store
    // edition), then the click.
    void WatchVideoAd();
    // The quit button: asks for the exit interstitial; the other-store edition does nothing.
    void QuitGameButtonClick();

protected:
    // Publishes itself as the last step of its creation.
    void Awake() override;
};

}  // namespace game
