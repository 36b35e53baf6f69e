#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RectTransform.h"
#include "game/menu/LevelSelectManager.h"
#include "game/menu/ScrollRectSnapController.h"
#include "game/state/LanguageCodes.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/Menu.h"
#include "game/state/MenuManager.h"
#include "tests/game/screens/GameScenesFixture.h"

namespace menu_tests {

// The game's own main menu, driven by the pointer and the keys where a player would use them.
class MapFixture : public screens_tests::GameScenesFixture {
protected:
    // The first scene's services and tables.
    void Boot() {
        world().LoadScene("Splash");
        world().StepFrames(2);
    }
    // The main menu, given time to settle (two frames unless told otherwise).
    void OpenMenu(double settleSeconds = 2 * testing_support::TestWorld::kFrame) {
        world().LoadScene("MainMenu");
        world().StepSeconds(settleSeconds);
    }
    // The first level has been played before: the start button leads to the map.
    static void NotAFirstRun() { engine::PlayerPrefs::SetInt("TutorialCompletedRegular", 1); }
    game::LevelSelectManager& Menu() { return *game::LevelSelectManager::levelSelectManager; }

    game::LevelSelectControler& R() { return *game::LevelSelectControler::Instance(); }
    game::MenuManager& Manager() { return *R().menuManager; }
    std::string CurrentMenu() { return R().menuManager->currentMenu->gameObject()->name(); }
    std::string CurrentPopUp() {
        const auto& popUp = R().menuManager->currentPopUpMenu;
        return popUp ? popUp->gameObject()->name() : std::string();
    }
    void BackKey() {
        world().PressKey(engine::KeyCode::Escape);
        world().Step();
    }
    // The map reached as a returning player does: the first scene, the menu, its start button.
    void OpenMapByStart() {
        Boot();
        OpenMenu(1);
        TapObject(R().startButton->gameObject());
        world().StepSeconds(1.5);
    }
    // A world's card on the map, and the map's arrow back to the worlds.
    void TapWorld(int w) { TapObject(R().worldsScrollRectHolder->GetChild(w)->GetChild(0)); }
    void TapBackToWorlds() { TapObject(Manager().gameObject()->Find("LevelSelect/AnimationHolder/BackToWorlds")); }
    // Start, the map, and world 1's levels, all by taps.
    void OpenFirstWorldByTaps() {
        TapObject(R().startButton->gameObject());
        world().StepSeconds(1.2);
        TapWorld(0);
        world().StepSeconds(1.2);
    }
    // The settings screen by its button on the top bar, and its parts by their path.
    void OpenSettings() {
        TapObject(Manager().gameObject()->Find("TopBar/SettingsButton"));
        world().StepSeconds(1.2);
        ASSERT_EQ(CurrentMenu(), "Settings");
    }
    engine::GameObject* Settings(const std::string& path) {
        return Manager().gameObject()->Find("Settings/AnimationHolder/Panel/" + path);
    }
    // The language screen by the settings' button, a language's button on it, and a language
    // picked by a tap on its button.
    void OpenLanguageScreen() {
        OpenSettings();
        TapObject(Settings("Switches/LanguageButton"));
        world().StepSeconds(1.2);
        ASSERT_EQ(CurrentMenu(), "LanguageSelect");
    }
    engine::GameObject* LanguageButton(std::string_view code) {
        return R().languageButtonsHolder->Find(std::string(game::LanguageCodes::InMenu(code)->buttonName));
    }
    void Pick(std::string_view code) {
        TapObject(LanguageButton(code));
        world().StepFrames(3);
    }
    game::ScrollRectSnapController* LevelsStrip(int w) {
        return R().levelsScrollRectsHolder->GetChild(w)->GetChild(0)->GetComponent<game::ScrollRectSnapController>();
    }
    // A strip at rest on a card: no glide, no motion, at its card's snap position.
    static bool AtRest(const game::ScrollRectSnapController& s) {
        return !s.lerping && s.currentElement >= 0 &&
               std::abs(s.ContentPosition() - s.snapPositions[static_cast<size_t>(s.currentElement)]) < 0.01f;
    }
    void SettleStrip(const game::ScrollRectSnapController& s, double limit = 4) {
        const double end = world().engine().time().time + limit;
        while (!AtRest(s) && world().engine().time().time < end) world().Step();
        world().StepFrames(3);
    }
};

}  // namespace menu_tests
