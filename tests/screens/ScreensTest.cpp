/*
 * Walks the game's scenes with scripted taps, key presses and direct calls, saving a numbered PNG
 * at each stop. Nothing moves between steps of the simulated clock, so the time stepped before a
 * shot decides which moment of an animation it catches. No picture is compared with a reference:
 * the tests check for missing objects and failed saves, and a person judges the rest. Within a
 * test each stop starts from the state the previous one left, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/prefab/Prefab.h"
#include "engine/prefab/PrefabSources.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "game/menu/LevelSelectManager.h"
#include "game/scenes/Skin.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LoadingControler.h"
#include "game/state/MenuManager.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/screens/GameScenesFixture.h"

namespace {

using game::GlobalVariables;
using game::LevelControler;
using game::LevelSelectControler;

// Every screen of the game drawn by the real renderer on the 1920 x 1080 reference screen and
// written to PNG for a person to look at ($SEEKSCAPE_SCREENS, else "screens" in the build folder).
class ScreensTest : public screens_tests::GameScenesFixture {
protected:
    // A failed assertion here makes gtest skip the test body, so the bodies can use renderer_
    // unchecked. TearDown still runs, and resetting an empty pointer is harmless.
    void SetUp() override {
        GameScenesFixture::SetUp();
        renderer_ = engine::SdlRenderer::CreateOffscreen(1920, 1080);
        ASSERT_NE(renderer_, nullptr);
        game::Skin::Forget();
        folder_ = Folder();
    }
    void TearDown() override {
        // Released while the base fixture is still up, the reverse of the order in SetUp.
        renderer_.reset();
        GameScenesFixture::TearDown();
    }

    static std::filesystem::path Folder() {
        std::filesystem::path folder;
        // A variable that is set but empty counts as unset.
        if (const char* env = std::getenv("SEEKSCAPE_SCREENS"); env && *env) {
            folder = env;
        } else {
            std::error_code ec;
            const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
            // The link names the running program, and two parents up is taken as the build folder:
            // /work/build/bin/tests gives /work/build/screens. Where the link cannot be read, ec
            // is set and the pictures go to the temporary folder.
            folder = ec ? std::filesystem::temp_directory_path() / "seekscape-screens" : exe.parent_path().parent_path() / "screens";
        }
        // An existing folder is no error here; one that cannot be created throws.
        std::filesystem::create_directories(folder);
        return folder;
    }

    // Draws the world as it stands, without stepping it. A failed save is reported by name and the
    // test goes on to its next shot.
    void Shot(const std::string& name) {
        renderer_->RenderFrame(world().engine());
        EXPECT_TRUE(renderer_->SavePng((folder_ / (name + ".png")).string())) << name;
    }
    // A tap on the middle of the button at `path`.
    void Press(const char* path) {
        // The assertion leaves only this helper: the calling test carries on, and its next shots
        // show whatever screen was there before.
        engine::GameObject* o = world().engine().Find(path);
        ASSERT_NE(o, nullptr) << path;
        TapObject(o);
    }
    // Looked up anew on each call, so it follows the current instance. One must exist, which here
    // means MainMenu has been loaded.
    game::MenuManager& Menus() { return *LevelSelectControler::Instance()->menuManager; }

    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::filesystem::path folder_;
};

TEST_F(ScreensTest, TheMainMenu) {
    // Not a first run: the start button opens the map.
    engine::PlayerPrefs::SetInt("TutorialCompletedRegular", 1);
    world().LoadScene("Splash");
    world().StepFrames(20);
    Shot("01-splash");
    world().LoadScene("MainMenu");
    world().StepSeconds(1.5);
    Shot("02-start-screen");
    Press("Canvas/MainMenu/AnimationHolder/StartButton");
    world().StepSeconds(1.2);
    Shot("03-map-worlds");

    LevelSelectControler* r = LevelSelectControler::Instance();
    // Picked by position, the first child of the holder's first child, so the order of the
    // children decides what is tapped.
    TapObject(r->worldsScrollRectHolder->GetChild(0)->GetChild(0));
    world().StepSeconds(1);
    Shot("04-map-levels");

    Press("TopBar/SettingsButton");
    world().StepSeconds(1.2);
    Shot("05-settings");
    Press("Settings/AnimationHolder/Panel/Switches/LanguageButton");
    world().StepSeconds(1);
    Shot("06-language");
    // Goes back by a direct call, so that the Escape below is pressed from the level select menu.
    Menus().ShowMenu(r->levelSelectMenu.get());
    world().StepSeconds(1.2);

    world().PressKey(engine::KeyCode::Escape);
    world().StepSeconds(1.2);
    Shot("07-quit-popup");
    // Closes whichever popup is current, so the Escape must have opened one. The wait after each
    // close lets it finish before the next popup is shown.
    Menus().ClosePopUpMenu(Menus().currentPopUpMenu->gameObject());
    world().StepSeconds(1.1);
    Menus().ShowPopUpMessage("Connection problems", "Please turn on the internet connection and try again.");
    world().StepSeconds(1.1);
    Shot("08-message-popup");
    Menus().ClosePopUpMenu(Menus().currentPopUpMenu->gameObject());
    world().StepSeconds(1.1);
    Menus().ShowPopUpMenu(r->ratePopup.get());
    world().StepSeconds(1.1);
    Shot("09-rate-popup");
    Menus().ClosePopUpMenu(r->ratePopup.get());
    world().StepSeconds(1.1);
    // The lookup includes inactive objects, since a popup not yet shown may be switched off.
    Menus().ShowPopUpMenu(world().engine().FindIncludingInactive("PopUps/DailyRewards"));
    world().StepSeconds(1.1);
    Shot("10-daily-reward");
    Menus().ClosePopUpMenu(Menus().currentPopUpMenu->gameObject());
    world().StepSeconds(1.1);

    GlobalVariables::state.selection.gameMode = 5;
    r->loadingHolder->SetActive(true);
    r->loadingHolder->GetComponent<game::LoadingControler>()->SetGameplayIconAndText();
    r->loadingHolder->GetComponent<game::LoadingControler>()->IconPlayFirst();
    r->loadingHolder->GetChild(0)->GetComponent<engine::Animator>()->Play("LoadingTransitionArriving");
    // 21 frames of 1/60 s catch the curtain part way; the next shot comes 1.55 s after Play.
    world().StepSeconds(0.35);
    Shot("11-curtain-closing");
    world().StepSeconds(1.2);
    Shot("12-curtain");

    // Stored before the load, so the choice is in place from the loading scene's first frame.
    GlobalVariables::state.selection.sceneToLoad = "Level";
    world().LoadScene("LoadingScene");
    world().StepSeconds(3);
    Shot("13-loading-screen");
}

// Fills the level in by hand, so the shots show fixed sample data and not the outcome of a play.
TEST_F(ScreensTest, TheLevel) {
    world().LoadScene("Splash");
    world().StepFrames(5);
    GlobalVariables::state.selection.gameMode = 0;
    world().LoadScene("Level");
    world().Step();
    // The level picture, as the play would make it.
    engine::Resources::ResolvePath("Level1/background");
    // If the text is absent or does not parse, the test goes on and the shots are taken without
    // the picture.
    if (auto text = engine::Resources::LoadText("Level1/SceneHolder")) {
        std::string error;
        if (auto prefab = engine::Prefab::Parse(*text, &error))
            prefab->Instantiate(std::make_shared<engine::ResourceFolderAssets>("Level1"));
    }
    LevelControler* r = LevelControler::Instance();
    ASSERT_NE(r, nullptr);
    r->pauseButton->SetActive(true);
    r->textHOHolder->SetActive(true);
    const char* names[] = {"Teapot", "Alarm clock", "Apple", "Rolling pin", "Cat"};
    // Five slots 244 apart centred on zero: -488, -244, 0, 244, 488. Another number of names needs
    // another start.
    float x = -2 * 244;
    for (const char* name : names) {
        engine::GameObject* slot = world().engine().Instantiate(*r->textHOInterfacePrefab, r->textHOHolder.get());
        slot->Find("Slot/ObjectText")->GetComponent<engine::Text>()->SetText(name);
        // A template's root is a plain transform, which the row does not place: placed by hand.
        slot->transform()->SetLocalPosition({x, 0, 0});
        x += 244;
    }
    r->bonusPointsTimeBar->gameObject()->GetComponent<engine::LayoutElement>()->SetMinWidth(900);
    world().StepSeconds(0.5);
    Shot("20-level-play");

    r->loadingHolder->SetActive(true);
    r->loadingHolder->GetComponent<game::LoadingControler>()->SetGameplayIconAndText();
    auto* curtain = r->loadingHolder->GetChild(0)->GetComponent<engine::Animator>();
    curtain->Play("LoadingTransitionDeparting");
    world().StepSeconds(1.35);
    Shot("21-level-ready");
    world().StepSeconds(1.6);
    // Switched off 2.95 s after Play, so that the curtain is not in the shots that follow.
    r->loadingHolder->SetActive(false);

    r->menuManager->ShowPopUpMenu(r->pausePanel.get());
    world().StepSeconds(1.1);
    Shot("22-level-pause");
    r->menuManager->ClosePopUpMenu(r->pausePanel.get());
    world().StepSeconds(1.1);

    r->menuManager->ShowMenu(r->gameOverPanel.get());
    world().StepSeconds(0.2);
    // Written after the panel has run for 12 frames, so nothing it sets in those frames replaces
    // these values.
    for (int i = 0; i < 3; ++i) r->levelFinishedStars[static_cast<size_t>(i)]->SetFillAmount(1);
    r->gameOverScoreText->SetText("2 750");
    r->collectedCoinsText->SetText("14");
    r->pointsLeftForNextStar->SetText("2 250");
    r->gameOverStarsCollectedText->SetText("3");
    r->fillStarInterfaceHolder->SetActive(true);
    r->doubleCoinsInterfaceHolder->SetActive(true);
    world().StepSeconds(1);
    Shot("23-level-results");
}

}  // namespace
