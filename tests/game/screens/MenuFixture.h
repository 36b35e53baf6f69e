/*
 * Gives menu tests a small game to act on: a splash scene with the ad bridge, a main menu with its
 * screens and pop-ups, and a level. SetUp only registers the scenes; a test chooses when to load
 * them, mostly through StartAtMenu. From then on the helpers reach objects through the
 * level-select registry, by paths that start below the canvas. That registry exists only while the
 * main menu is loaded, so a test in another scene must get its manager another way.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/plugin/PluginBridge.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "game/state/GlobalVariables.h"
#include "game/state/KestrovaCMS.h"
#include "game/state/LevelControler.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MenuManager.h"
#include "game/state/StateServices.h"
#include "platform/headless/plugin/RecordingPlugin.h"
#include "tests/support/TestWorld.h"

namespace screens_tests {

// A small main menu of its own: the four menus and a few pop-ups under one manager, a curtain
// on the registry, and the ad bridge on a recording plug-in. Build index 1 is "MainMenu", as in
// the game, so the back key is live there; "Level" (2) has the level registry.
class MenuFixture : public ::testing::Test {
protected:
    // The statics are reset before the world exists, so nothing from an earlier test shows while
    // it is built. The plug-in needs the world's engine, hence the order of the two. Scenes are
    // added in build order, which gives "MainMenu" index 1; one added before it would move it.
    void SetUp() override {
        game::StateServices::ResetStatics();
        world_ = std::make_unique<testing_support::TestWorld>();
        plugin_ = std::make_unique<engine::RecordingPlugin>(world_->engine());
        engine::PluginBridge::Install(plugin_.get());
        world_->AddScene("Splash", [](engine::Scene& s) { s.CreateObject("AdBridge")->AddComponent<game::KestrovaCMS>(); });
        world_->AddScene("MainMenu", [this](engine::Scene& s) { BuildMenu(s); });
        world_->AddScene("Level", [this](engine::Scene& s) { BuildLevel(s); });
    }
    // The bridge holds a plain pointer, so it is cleared before the plug-in goes. The world is
    // destroyed while the plug-in still exists, and the statics are reset last, once no scene
    // object can touch them any more.
    void TearDown() override {
        engine::PluginBridge::Install(nullptr);
        world_.reset();
        plugin_.reset();
        game::StateServices::ResetStatics();
    }

    // Built once and shared by the menus. IsOpen alone drives it in both directions, and a new
    // menu starts in "Closed".
    static engine::ControllerRef MenuController() {
        static const engine::ControllerRef controller = engine::AnimatorController::Build()
                                                            .Bool("IsOpen")
                                                            .State("Closed")
                                                            .State("Open")
                                                            .Default("Closed")
                                                            .Transition("Closed", "Open")
                                                            .When("IsOpen", true)
                                                            .Transition("Open", "Closed")
                                                            .When("IsOpen", false)
                                                            .Done();
        return controller;
    }

    // The animator goes on first, so it is already there when the Menu is added.
    static engine::GameObject* AddMenu(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* o = parent->CreateChild<engine::RectTransform>(name);
        o->AddComponent<engine::Animator>(MenuController());
        o->AddComponent<game::Menu>();
        return o;
    }

    // Walks the path one name at a time, reuses a child that exists and creates one that does not,
    // then puts the text on the last. For "PopUps/Box/Title" with only PopUps present, it keeps
    // PopUps and makes Box and Title.
    static engine::Text* AddLabelAt(engine::GameObject* root, const std::string& path) {
        engine::GameObject* at = root;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            engine::GameObject* next = at->Find(step);
            at = next ? next : at->CreateChild<engine::RectTransform>(step);
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at->AddComponent<engine::Text>();
    }

    void BuildMenu(engine::Scene& s) {
        engine::GameObject* canvas = s.CreateObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* manager = canvas->AddComponent<game::MenuManager>();
        engine::GameObject* start = AddMenu(canvas, "MainMenu");
        engine::GameObject* map = AddMenu(canvas, "LevelSelect");
        engine::GameObject* settings = AddMenu(canvas, "Settings");
        engine::GameObject* language = AddMenu(canvas, "LanguageSelect");
        engine::GameObject* popUps = canvas->CreateChild<engine::RectTransform>("PopUps");
        engine::GameObject* message = AddMenu(popUps, "PopUpMessage");
        // These come after PopUpMessage has been made, so that any part of the paths already in
        // the tree is reused and not created twice.
        AddLabelAt(canvas, game::MenuManager::kMessageTitlePath);
        AddLabelAt(canvas, game::MenuManager::kMessageTextPath);
        engine::GameObject* quit = AddMenu(popUps, "CrossPromotionCharacter");
        engine::GameObject* download = AddMenu(popUps, "DownloadProgressBar");
        engine::GameObject* rate = AddMenu(popUps, "RatePopUp");
        engine::GameObject* curtain = canvas->CreateChild<engine::RectTransform>("LoadingHolder");
        manager->currentMenu = start->GetComponent<game::Menu>();
        // The start screen is left out, since it is the current menu. The map has to stay first:
        // the test for coming back from a level expects the start screen in slot 0 instead.
        manager->disabledObjects = {map, settings, language, message, quit, download, rate, curtain};
        // One object plays both parts, so the quit pop-up and the cross-promotion have the same
        // name in the tests.
        manager->characterQuitMenu = quit;
        manager->crossPromotionInterstitial = quit;
        auto* registry = s.CreateObject("LevelSelectControler")->AddComponent<game::LevelSelectControler>();
        registry->menuManager = manager;
        registry->levelSelectMenu = map;
        registry->loadingHolder = curtain;
    }

    // The manager here has no current menu and no pop-ups; a test that needs one adds it.
    void BuildLevel(engine::Scene& s) {
        engine::GameObject* canvas = s.CreateObject<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* manager = canvas->AddComponent<game::MenuManager>();
        auto* registry = s.CreateObject("LevelControler")->AddComponent<game::LevelControler>();
        registry->menuManager = manager;
    }

    // The splash first (the persistent ad bridge), then the menu, settled.
    void StartAtMenu() {
        world_->LoadScene("Splash");
        world_->Step();
        world_->LoadScene("MainMenu");
        // The first screen opens a frame after the start, so one step would be too few for a
        // settled menu.
        world_->StepFrames(3);
    }

    testing_support::TestWorld& world() { return *world_; }
    engine::RecordingPlugin& plugin() { return *plugin_; }
    // Dereferences the registry without a check, so it may be called only while the main menu is
    // loaded; in "Level" Instance() is null.
    game::MenuManager& manager() { return *game::LevelSelectControler::Instance()->menuManager; }
    engine::GameObject* Object(const std::string& path) { return manager().gameObject()->Find(path); }
    // A path that leads nowhere counts as inactive, so a mistyped name passes an EXPECT_FALSE.
    bool Active(const std::string& path) {
        engine::GameObject* o = Object(path);
        return o && o->activeSelf();
    }
    std::string CurrentMenu() { return manager().currentMenu ? manager().currentMenu->gameObject()->name() : ""; }
    std::string CurrentPopUp() {
        return manager().currentPopUpMenu ? manager().currentPopUpMenu->gameObject()->name() : "";
    }

private:
    // Left to themselves, members are destroyed in reverse order, the plug-in before the world;
    // TearDown resets them by hand in the opposite order.
    std::unique_ptr<testing_support::TestWorld> world_;
    std::unique_ptr<engine::RecordingPlugin> plugin_;
};

}  // namespace screens_tests
