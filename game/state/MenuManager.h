#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/state/Menu.h"

namespace game {

// The screens of one scene: exactly one current menu (a full screen) and at most one pop-up on
// top of it. It sits on the scene's root canvas; the main menu reaches it through
// LevelSelectControler::menuManager, the level scene through LevelControler::menuManager.
//
// Menus switch one frame after ShowMenu; "Settings" and the way back from it to "LevelSelect"
// keep the old screen up under the new one (0.54 s and 1.02 s) while it plays its closing
// animation. Pop-ups come one at a time: a request while one is open or still closing (1 s) is
// refused, and ShowPopUpMenu says so, so that a caller that paused the game or blocked input for
// the pop-up can undo that instead of leaving the game stuck.
//
// In the main menu (build index 1) it also answers the back key.
class MenuManager : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    // Names the manager compares exactly.
    static constexpr const char* kMainMenu = "MainMenu";
    static constexpr const char* kLevelSelect = "LevelSelect";
    static constexpr const char* kSettings = "Settings";
    static constexpr const char* kLanguageSelect = "LanguageSelect";
    static constexpr const char* kQuitPopUp = "CrossPromotionCharacter";
    static constexpr const char* kDownloadPopUp = "DownloadProgressBar";
    // The message pop-up and its two labels, below the manager's object.
    static constexpr const char* kMessagePopUpPath = "PopUps/PopUpMessage";
    static constexpr const char* kMessageTitlePath = "PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader";
    static constexpr const char* kMessageTextPath =
        "PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/TextMessage";

    // Timings the screens' animations are made to fit.
    static constexpr float kSettingsOverlap = 0.54f;
    static constexpr float kLevelSelectOverlap = 1.02f;
    static constexpr float kCloseMenuDelay = 0.74f;
    static constexpr float kPopUpTime = 1.0f;
    static constexpr int kMainMenuBuildIndex = 1;

    // ---- Set with the scene.
    engine::Ref<Menu> currentMenu;
    // Deactivated when the scene starts; entry 0 is the level map in the main menu.
    std::vector<engine::Ref<engine::GameObject>> disabledObjects;
    engine::Ref<engine::GameObject> characterQuitMenu;
    engine::Ref<engine::GameObject> crossPromotionInterstitial;

    // ---- State.
    engine::Ref<Menu> currentPopUpMenu;
    bool popupOpened = false;
    bool popupFullyOpened = false;

    // Switches the current menu to `menu` (the old one starts closing now).
    void ShowMenu(engine::GameObject* menu);
    // Closes `menu` and deactivates it after 0.74 s; the current menu stays as it is.
    void CloseMenu(engine::GameObject* menu);
    // Opens `menu` as the pop-up. False, and nothing changes, while another pop-up is open or
    // closing, or when there is no menu to open.
    bool ShowPopUpMenu(engine::GameObject* menu);
    // Closes `menu`; the pop-up state clears 1 s later, whichever pop-up was passed.
    void ClosePopUpMenu(engine::GameObject* menu);

    // The message pop-up. Each opening form reports, like ShowPopUpMenu, whether it opened.
    bool ShowPopUpMessage(const std::string& messageTitleText, const std::string& messageText);
    void ShowPopUpMessageTitleText(const std::string& messageTitleText);
    bool ShowPopUpMessageCustomMessageText(const std::string& messageText);
    bool ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText);
    void ShowPopUpDialogTitleText(const std::string& dialogTitleText);
    bool ShowPopUpDialogCustomMessageText(const std::string& dialogMessageText);
    // Only logs.
    void ShowMessage(const std::string& message);

    // The more-games pop-up; nothing in the game calls these.
    bool ShowStartInterstitial();
    bool ShowExitInterstitial();
    // The game's page in the store.
    void RateButtonClicked();

    // Scene loads; failures are logged and the current scene stays.
    void LoadScene(const std::string& levelName);
    void LoadSceneAsync(const std::string& levelName);
    void OpenLevelScene(const std::string& levelName);

    void EnableObject(engine::GameObject* object);
    void DisableObject(engine::GameObject* object);

    // The back key's rule, for the frame in which the key went down.
    void HandleBackKey();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine OpenMenuWithDelay(engine::Ref<engine::GameObject> menu);
    engine::Routine CloseMenuWithDelayCoroutine(engine::Ref<engine::GameObject> menu);
    engine::Routine WaitForPopupToBeFullyOpened(float delay);
    engine::Routine HidePopUp(engine::GameObject* menu);

    // Forms without a result, for buttons and animation events that name the operations.
    void ShowPopUpMenuByName(engine::GameObject* menu) { ShowPopUpMenu(menu); }
    void ShowStartInterstitialByName() { ShowStartInterstitial(); }
    void ShowExitInterstitialByName() { ShowExitInterstitial(); }
    void ShowPopUpMessageCustomMessageTextByName(const std::string& text) { ShowPopUpMessageCustomMessageText(text); }

    bool CurtainShown() const;
    void WriteLabel(const char* path, const std::string& text);

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kHidePopUp = engine::Named("HidePopUp", &MenuManager::HidePopUp);
};

}  // namespace game
