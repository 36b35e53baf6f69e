/*
 * Switches the scene's screens and pop-ups. One screen is current at a time: ShowMenu starts
 * closing it and OpenMenuWithDelay puts the new one in `currentMenu`. Pop-ups are tracked apart,
 * in `currentPopUpMenu` and two flags that ShowPopUpMenu sets and HidePopUp clears once the fade
 * is over, so a second pop-up is refused until then. Update turns the Escape key into a step back
 * that depends on both. The message functions fill labels and then go through the same pop-up
 * gate.
 */
#include "game/state/MenuManager.h"

#include "engine/app/AppServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "game/state/GlobalVariables.h"
#include "game/state/KestrovaCMS.h"
#include "game/state/LevelSelectControler.h"

namespace game {

namespace {

std::string NameOf(const engine::GameObject* object) { return object ? object->name() : std::string("null"); }

// An empty reference matches no name, so HandleBackKey can test either menu without checking it
// first.
bool Named(const engine::Ref<Menu>& menu, std::string_view name) { return menu && menu->gameObject()->name() == name; }

}  // namespace

const engine::ClassTable& MenuManager::StaticTable() {
    // The strings are the names these methods are called by from outside C++ code, so they have to
    // stay as they are when a method is renamed. Four of them lead to a ByName variant instead of
    // the method of the same name.
    static const auto table =
        engine::ClassTable::Extending(Component::StaticTable())
            .Method("ShowMenu", &MenuManager::ShowMenu)
            .Method("CloseMenu", &MenuManager::CloseMenu)
            .Method("ShowPopUpMenu", &MenuManager::ShowPopUpMenuByName)
            .Method("ClosePopUpMenu", &MenuManager::ClosePopUpMenu)
            .Method("ShowPopUpMessageTitleText", &MenuManager::ShowPopUpMessageTitleText)
            .Method("ShowPopUpMessageCustomMessageText", &MenuManager::ShowPopUpMessageCustomMessageTextByName)
            .Method("ShowMessage", &MenuManager::ShowMessage)
            .Method("ShowStartInterstitial", &MenuManager::ShowStartInterstitialByName)
            .Method("ShowExitInterstitial", &MenuManager::ShowExitInterstitialByName)
            .Method("RateButtonClicked", &MenuManager::RateButtonClicked)
            .Method("LoadScene", &MenuManager::LoadScene)
            .Method("LoadSceneAsync", &MenuManager::LoadSceneAsync)
            .Method("OpenLevelScene", &MenuManager::OpenLevelScene)
            .Method("EnableObject", &MenuManager::EnableObject)
            .Method("DisableObject", &MenuManager::DisableObject)
            .Coroutine(kHidePopUp);
    return table;
}

void MenuManager::Awake() {
    // Back from a level: the main menu opens on the level map, and the start screen takes the
    // map's place among the objects switched off at the start.
    const engine::Scene* scene = gameObject()->scene();
    if (scene && scene->name() == kMainMenu && GlobalVariables::state.flow.alreadyEnteredLevelSelectPhase &&
        !disabledObjects.empty() && disabledObjects[0]) {
        engine::GameObject* map = disabledObjects[0].get();
        // Remembered before currentMenu is overwritten. After the swap currentMenu is the map and
        // entry 0 is the start screen, which Start then switches off with the rest of the list.
        // That is why this happens in Awake, and why the map has to be the list's first entry.
        engine::GameObject* startScreen = currentMenu ? currentMenu->gameObject() : nullptr;
        currentMenu = map->GetComponent<Menu>();
        map->SetActive(true);
        disabledObjects[0] = startScreen;
    }
}

void MenuManager::Start() {
    for (const auto& object : disabledObjects)
        if (object) object->SetActive(false);
    // Shows the menu that is already current, which plays its opening animation by way of
    // OpenMenuWithDelay.
    if (currentMenu) ShowMenu(currentMenu->gameObject());
    popupOpened = false;
    popupFullyOpened = false;
    currentPopUpMenu = nullptr;
}

void MenuManager::Update() {
    engine::Engine& engine = engine::Engine::Current();
    if (!engine.input().GetKeyDown(engine::KeyCode::Escape)) return;
    const engine::Scene* active = engine.activeScene();
    if (!active || active->buildIndex() != kMainMenuBuildIndex) return;
    HandleBackKey();
}

// A scene without a registry, or a registry without a curtain, counts as no curtain shown.
bool MenuManager::CurtainShown() const {
    LevelSelectControler* registry = LevelSelectControler::Instance();
    return registry && registry->loadingHolder && registry->loadingHolder->activeInHierarchy();
}

// Takes at most one step per press. Without a pop-up, the main menu and the level map ask about
// quitting, the settings lead to the map and the language list leads back to the settings. The
// quit pop-up is tested before the general pop-up case, which would otherwise just close it. The
// download pop-up is left out of that last case, so the back key can't dismiss it.
void MenuManager::HandleBackKey() {
    const bool popUp = static_cast<bool>(currentPopUpMenu);
    const bool curtain = CurtainShown();
    if ((Named(currentMenu, kMainMenu) || Named(currentMenu, kLevelSelect)) && !popUp && !curtain) {
        ShowPopUpMenu(characterQuitMenu.get());
    } else if (Named(currentMenu, kSettings) && !popUp) {
        ShowMenu(gameObject()->Find(kLevelSelect));
    } else if (Named(currentMenu, kLanguageSelect) && !popUp) {
        ShowMenu(gameObject()->Find(kSettings));
    } else if (popUp && !curtain && Named(currentPopUpMenu, kQuitPopUp)) {
        // The quit pop-up is answered by the exit interstitial, whose "not ready" quits the app.
        if (!GlobalVariables::state.platform.isAmazon) {
            if (KestrovaCMS* cms = KestrovaCMS::Instance()) cms->ShowExitInterstitial(KestrovaCMS::exitInterstitial);
        }
    } else if (popUp && !curtain && !Named(currentPopUpMenu, kDownloadPopUp)) {
        ClosePopUpMenu(currentPopUpMenu->gameObject());
    }
}

// ---- Menus

void MenuManager::ShowMenu(engine::GameObject* menu) {
    engine::Log::Info("ShowMenu   " + NameOf(menu));
    // The old screen starts closing at once but stays current until the routine below has resumed.
    if (currentMenu) currentMenu->SetIsOpen(false);
    StartCoroutine(OpenMenuWithDelay(menu));
}

// Takes a Ref, not a raw pointer, because the object may be destroyed during a wait; the reference
// then reads as none. `target` and `name` are plain views of it and are not used after the second
// wait.
engine::Routine MenuManager::OpenMenuWithDelay(engine::Ref<engine::GameObject> menu) {
    co_await engine::WaitForSeconds{0};
    engine::GameObject* target = menu.get();
    if (!target) co_return;
    const std::string& name = target->name();
    // Worked out before currentMenu changes, as it depends on the screen being left. Opening the
    // settings from anywhere, or the map from the settings, keeps both screens active for a while;
    // settings to language list, for example, takes the plain switch.
    const bool overlapped = name == kSettings || (Named(currentMenu, kSettings) && name == kLevelSelect);
    if (overlapped) {
        engine::Ref<engine::GameObject> previous = currentMenu ? currentMenu->gameObject() : nullptr;
        const float overlap = name == kSettings ? kSettingsOverlap : kLevelSelectOverlap;
        currentMenu = target->GetComponent<Menu>();
        target->SetActive(true);
        if (currentMenu) currentMenu->SetIsOpen(true);
        co_await engine::WaitForSeconds{overlap};
        // A quick switch back within the overlap made the old screen current again: it stays.
        if (previous && !(currentMenu && currentMenu->gameObject() == previous.get())) previous->SetActive(false);
    } else {
        // Off before on matters when the target is the current menu itself, as in the call from
        // Start: the other order would leave it switched off.
        if (currentMenu) currentMenu->gameObject()->SetActive(false);
        currentMenu = target->GetComponent<Menu>();
        target->SetActive(true);
        if (currentMenu) currentMenu->SetIsOpen(true);
    }
}

void MenuManager::CloseMenu(engine::GameObject* menu) {
    engine::Log::Info("CloseMenu");
    if (!menu) return;
    if (Menu* m = menu->GetComponent<Menu>()) m->SetIsOpen(false);
    // The object stays active for kCloseMenuDelay so that the closing animation can be seen.
    // currentMenu isn't changed here.
    StartCoroutine(CloseMenuWithDelayCoroutine(menu));
}

engine::Routine MenuManager::CloseMenuWithDelayCoroutine(engine::Ref<engine::GameObject> menu) {
    co_await engine::WaitForSeconds{kCloseMenuDelay};
    if (menu) menu->SetActive(false);
}

// ---- Pop-ups

namespace {

// With raycasts unblocked, a pop-up can still be drawn while taps pass through to what lies
// beneath. A pop-up without a CanvasGroup is left as it is.
void TakeTaps(engine::GameObject* popUp, bool on) {
    if (auto* group = popUp->GetComponent<engine::CanvasGroup>()) group->SetBlocksRaycasts(on);
}

}  // namespace

bool MenuManager::ShowPopUpMenu(engine::GameObject* menu) {
    // Refuses while a pop-up is opening, open or still fading out. A refused request isn't queued;
    // the false result is the caller's only sign of it.
    if (popupOpened || popupFullyOpened) return false;
    if (!menu) {
        engine::Log::Warning("ShowPopUpMenu: no pop-up given");
        return false;
    }
    popupOpened = true;
    menu->SetActive(true);
    TakeTaps(menu, true);
    // The object needs a Menu component for the back key to notice it, since HandleBackKey
    // recognises a pop-up by this reference.
    currentPopUpMenu = menu->GetComponent<Menu>();
    if (currentPopUpMenu) currentPopUpMenu->SetIsOpen(true);
    StartCoroutine(WaitForPopupToBeFullyOpened(kPopUpTime));
    return true;
}

engine::Routine MenuManager::WaitForPopupToBeFullyOpened(float delay) {
    engine::Log::Info("Open:   " + std::to_string(delay));
    co_await engine::WaitForSeconds{delay};
    // If the pop-up has been closed in the meantime, setting the flag now would make ShowPopUpMenu
    // refuse new ones until another close.
    if (popupOpened) popupFullyOpened = true;
}

// A null menu is accepted: nothing is hidden, but HidePopUp still clears the pop-up state after
// its wait.
void MenuManager::ClosePopUpMenu(engine::GameObject* menu) {
    engine::Log::Info("ClosePopUpMenu");
    StartCoroutine(kHidePopUp, engine::Ref<engine::Object>(menu));
}

engine::Routine MenuManager::HidePopUp(engine::GameObject* menuObject) {
    // Wrapped before the wait, so that the checks after it notice an object destroyed in between.
    engine::Ref<engine::GameObject> menu(menuObject);
    if (menu) {
        if (Menu* m = menu->GetComponent<Menu>()) m->SetIsOpen(false);
        // The pop-up still fades out over the screen, but the player is done with it: its shade
        // must not swallow the taps meant for what lies under it.
        TakeTaps(menu.get(), false);
    }
    engine::Log::Info(NameOf(menu.get()));
    co_await engine::WaitForSeconds{kPopUpTime};
    // Cleared only after the fade, which keeps the next pop-up from opening over this one. It
    // stands outside the check below so that the state is freed even if the object is gone.
    popupOpened = false;
    popupFullyOpened = false;
    currentPopUpMenu = nullptr;
    if (menu) {
        menu->SetActive(false);
        // Closed, it is whole again for whoever opens it next, by whatever road.
        TakeTaps(menu.get(), true);
    }
}

// ---- The message pop-up

void MenuManager::WriteLabel(const char* path, const std::string& text) {
    engine::GameObject* label = gameObject()->Find(path);
    engine::Text* t = label ? label->GetComponent<engine::Text>() : nullptr;
    if (t)
        t->SetText(text);
    else
        engine::Log::Warning(std::string("The message pop-up has no label at ") + path);
}

// The result is that of ShowPopUpMenu, so false means another pop-up was in the way or this one
// wasn't found.
bool MenuManager::ShowPopUpMessage(const std::string& messageTitleText, const std::string& messageText) {
    WriteLabel(kMessageTitlePath, messageTitleText);
    WriteLabel(kMessageTextPath, messageText);
    return ShowPopUpMenu(gameObject()->Find(kMessagePopUpPath));
}

void MenuManager::ShowPopUpMessageTitleText(const std::string& messageTitleText) {
    WriteLabel(kMessageTitlePath, messageTitleText);
}

// Leaves the title as it stands; a caller who wants its own calls ShowPopUpMessageTitleText first.
bool MenuManager::ShowPopUpMessageCustomMessageText(const std::string& messageText) {
    WriteLabel(kMessageTextPath, messageText);
    return ShowPopUpMenu(gameObject()->Find(kMessagePopUpPath));
}

// Dialogs have no object of their own: the three dialog functions write to the message pop-up.
bool MenuManager::ShowPopUpDialog(const std::string& dialogTitleText, const std::string& dialogMessageText) {
    return ShowPopUpMessage(dialogTitleText, dialogMessageText);
}

void MenuManager::ShowPopUpDialogTitleText(const std::string& dialogTitleText) {
    ShowPopUpMessageTitleText(dialogTitleText);
}

bool MenuManager::ShowPopUpDialogCustomMessageText(const std::string& dialogMessageText) {
    return ShowPopUpMessageCustomMessageText(dialogMessageText);
}

void MenuManager::ShowMessage(const std::string& message) { engine::Log::Info(message); }

// The start and exit interstitials share one pop-up object and pass the same gate as other
// pop-ups.
bool MenuManager::ShowStartInterstitial() { return ShowPopUpMenu(crossPromotionInterstitial.get()); }

bool MenuManager::ShowExitInterstitial() { return ShowPopUpMenu(crossPromotionInterstitial.get()); }

void MenuManager::RateButtonClicked() {
    // The market scheme opens the app's page in the store app on Android.
    const std::string link = "market://details?id=" + GlobalVariables::state.platform.applicationID;
    if (engine::AppServices* services = engine::AppServices::Current())
        services->OpenUrl(link);
    else
        engine::Log::Warning("No app services: not opening " + link);
}

// ---- Scenes

void MenuManager::LoadScene(const std::string& levelName) {
    if (levelName.empty()) {
        engine::Log::Warning("Can't load scene: Level name to set");
        return;
    }
    std::string error;
    if (!engine::Engine::Current().LoadScene(levelName, &error)) engine::Log::Warning("Can't load scene: " + error);
}

void MenuManager::LoadSceneAsync(const std::string& levelName) {
    if (levelName.empty()) {
        engine::Log::Warning("Can't load scene: Level name to set");
        return;
    }
    auto operation = engine::Engine::Current().LoadSceneAsync(levelName);
    // Checks only for a failure known at once. Activation isn't held back here as it is in
    // LoadingScene, so the scene may come in as soon as it has loaded.
    if (operation->failed) engine::Log::Warning("Can't load scene: " + operation->error);
}

void MenuManager::OpenLevelScene(const std::string& levelName) { engine::Engine::Current().LoadScene(levelName); }

void MenuManager::EnableObject(engine::GameObject* object) {
    if (object && !object->activeSelf()) object->SetActive(true);
}

void MenuManager::DisableObject(engine::GameObject* object) {
    if (object && object->activeSelf()) object->SetActive(false);
}

}  // namespace game
