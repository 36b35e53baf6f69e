// The main menu tried as a new player would: pop-ups over the map's cards, quick runs of menu
// taps, the loading cover, a damaged configuration and the language's own upper case, through
// the pointer and the back key on the game's own scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Color32.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"
#include "engine/text/Unicode.h"
#include "game/menu/LevelSelectManager.h"
#include "game/state/FakeLoading.h"
#include "game/state/GlobalVariables.h"
#include "platform/sdl/video/SdlRenderer.h"
#include "tests/game/menu/MapFixture.h"

namespace {

using G = game::GlobalVariables;
using game::MenuManager;

// Shared helpers for the tests below. In Google Test a failed ASSERT inside a void helper leaves
// just that helper: the failure is recorded, but the calling test goes on with its next line.
class MainMenuRoadsTest : public menu_tests::MapFixture {
protected:
    // Hides the base overload, so tests here open the menu with the argument 1 unless they name
    // MapFixture explicitly.
    void OpenMenu() { MapFixture::OpenMenu(1); }
    // The start button's map road, then the first world's levels, by taps.
    void TapToFirstWorldsLevels() {
        TapObject(R().startButton->gameObject());
        // The wait lets the switch finish before the next tap; the check after it stops the helper
        // if the map did not open, so the world tap is not sent to another screen.
        world().StepSeconds(1.5);
        ASSERT_EQ(CurrentMenu(), "LevelSelect");
        TapObject(R().worldsScrollRectHolder->GetChild(0)->GetChild(0));
        world().StepSeconds(1.5);
        // activeInHierarchy also needs the parents to be on, so this fails too when the levels'
        // holder is still off.
        ASSERT_TRUE(R().levelsScrollRectsHolder->GetChild(0)->activeInHierarchy());
    }
    // Finds screens that are switched off as well; ExpectOnlyTheCurrentScreenUp relies on that
    // when it reads their activeSelf.
    engine::GameObject* Screen(const char* name) { return Manager().gameObject()->Find(name); }
    engine::GameObject* Button(engine::GameObject* popUp, const char* name) {
        // The path is relative to the pop-up, so "NoButton" becomes
        // "AnimationHolder/Body/NoButton". It fits just the pop-ups built with that layout.
        return popUp->Find(std::string("AnimationHolder/Body/") + name);
    }
    // Every screen of the menu: only the current one is up, open, once the switches have settled.
    void ExpectOnlyTheCurrentScreenUp(const std::string& label) {
        // Must stay an ASSERT: the next line dereferences the current menu.
        ASSERT_TRUE(Manager().currentMenu) << label;
        engine::GameObject* current = Manager().currentMenu->gameObject();
        EXPECT_TRUE(current->activeSelf()) << label << ": the current screen " << current->name() << " is off";
        EXPECT_TRUE(Manager().currentMenu->IsOpen()) << label;
        // Each screen's state must equal whether its name is the current one. With LevelSelect
        // current, the expected states are off, on, off, off. A current screen outside this list
        // would require these four to be off.
        for (const char* name : {"MainMenu", "LevelSelect", "Settings", "LanguageSelect"})
            EXPECT_EQ(Screen(name)->activeSelf(), current->name() == name) << label << ": " << name;
    }
};

// ---- Pop-ups over the cards.

TEST_F(MainMenuRoadsTest, TheQuitPopUpOverTheLevelsTakesTheTapOnItsMiddle) {
    NotAFirstRun();
    Boot();
    OpenMenu();
    TapToFirstWorldsLevels();
    BackKey();
    world().StepSeconds(1.1);
    ASSERT_EQ(CurrentPopUp(), MenuManager::kQuitPopUp);
    // The middle of the pop-up is over the centred card.
    Tap({960, 540});
    // Long enough for a wrongly started launch to show itself. The checks then look at it from
    // three sides: the scene, the pending flag and the loading holder.
    world().StepSeconds(2.5);
    ASSERT_EQ(Active(), "MainMenu") << "the tap launched the level behind the pop-up";
    EXPECT_FALSE(game::LevelSelectManager::levelSelectManager->launchPending());
    EXPECT_FALSE(R().loadingHolder->activeSelf()) << "no level was launched behind the pop-up";
    EXPECT_EQ(CurrentPopUp(), MenuManager::kQuitPopUp);
    // Its No closes it, and the card takes taps again.
    TapObject(Button(R().menuManager->characterQuitMenu.get(), "NoButton"));
    world().StepSeconds(1.1);
    EXPECT_EQ(CurrentPopUp(), "");
}

TEST_F(MainMenuRoadsTest, TheNoConnectionOkOverTheCentredCardClosesThePopUp) {
    NotAFirstRun();
    Boot();
    // A downloadable location, with no content server in this run.
    G::state.levels.levelLocations[0][0] = 6;
    OpenMenu();
    TapToFirstWorldsLevels();
    Tap({960, 510});
    world().StepSeconds(1.5);
    ASSERT_EQ(CurrentPopUp(), "NoConnection");
    // Each content check of this run asks for the path file it cannot have.
    auto checks = [&] {
        // Counts over the log as it stands at each call, so two calls around an action tell
        // whether the action added such a line.
        return std::count_if(world().log().begin(), world().log().end(),
                             [](const auto& line) { return line.text.find("path file") != std::string::npos; });
    };
    const auto before = checks();
    // Without this, a reworded log message would make both counts 0 and the equality at the end
    // would pass while proving nothing.
    ASSERT_GT(before, 0);
    TapObject(Button(R().noConnectionPopup.get(), "OkButton"));
    world().StepSeconds(1.2);
    EXPECT_EQ(CurrentPopUp(), "");
    EXPECT_FALSE(R().noConnectionPopup->activeSelf());
    EXPECT_EQ(checks(), before) << "the OK started no other content check";
}

// What a pop-up shows at its middle does not depend on the cards under it, and the loading cover
// hides the whole screen: both read from the drawn picture.
TEST_F(MainMenuRoadsTest, ThePicturesShowThePopUpAboveTheCardsAndTheCoverOverEverything) {
    auto renderer = engine::SdlRenderer::CreateOffscreen(1920, 1080);
    ASSERT_TRUE(renderer);
    const std::filesystem::path screens = std::filesystem::path(SEEKSCAPE_CONTENT_DIR).parent_path() / "screens";
    std::filesystem::create_directories(screens);
    NotAFirstRun();
    world().LoadScene("Splash");
    StepUntilSceneIs("MainMenu", 4);
    ASSERT_EQ(Active(), "MainMenu");
    world().StepSeconds(1);
    TapToFirstWorldsLevels();
    // Draws a new frame before reading, so each sample shows the scene's present state. Plain
    // ReadPixel calls further down reuse the frame drawn just before them.
    auto pixel = [&](int x, int y) {
        renderer->RenderFrame(world().engine());
        return renderer->ReadPixel(x, y);
    };
    // The bare card's colour, taken before the pop-up opens, is the reference that later shows the
    // pop-up was drawn at this point.
    const engine::Color32 card = pixel(960, 540);
    BackKey();
    world().StepSeconds(1.1);
    ASSERT_EQ(CurrentPopUp(), MenuManager::kQuitPopUp);
    renderer->RenderFrame(world().engine());
    EXPECT_TRUE(renderer->SavePng((screens / "menu-levels-quit-popup.png").string()));
    const engine::Color32 withCards = pixel(960, 540);
    engine::GameObject* levels = R().levelsScrollRectsHolder.get();
    // The holder is switched off and on with no world step between, so no animation moves on and
    // the cards are the one difference between the two samples. It must be on again for the cover
    // checks.
    levels->SetActive(false);
    const engine::Color32 withoutCards = pixel(960, 540);
    levels->SetActive(true);
    // The two checks work together: equal samples show that the cards add nothing at this point,
    // and the difference from the bare card shows that the pop-up covers it.
    EXPECT_EQ(withCards, withoutCards) << "the card shows through the pop-up's middle";
    EXPECT_NE(withCards, card) << "the pop-up shows";

    // The cover goes up when the app goes to the background.
    world().engine().ApplicationPause(true);
    world().engine().ApplicationPause(false);
    world().Step();
    ASSERT_TRUE(game::FakeLoading::Instance()->CoverShown());
    renderer->RenderFrame(world().engine());
    EXPECT_TRUE(renderer->SavePng((screens / "menu-loading-cover.png").string()));
    // In bytes this is about 41, 23, 15 (0.16 × 255 = 40.8). The tolerance of 2 below absorbs
    // rounding in the conversion and in drawing.
    const engine::Color32 sheet = engine::Color32::From({0.16f, 0.09f, 0.06f, 1});
    // Four points lie 5 pixels in from the corners, to catch a cover that stops short of the
    // edges. The other three lie around the centre but clear of the mark, which is checked
    // separately.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {1915, 5}, {5, 1075}, {1915, 1075}, {960, 300}, {960, 800}, {300, 540}}) {
        const engine::Color32 p = renderer->ReadPixel(x, y);
        EXPECT_NEAR(p.r, sheet.r, 2) << x << "," << y;
        EXPECT_NEAR(p.g, sheet.g, 2) << x << "," << y;
        EXPECT_NEAR(p.b, sheet.b, 2) << x << "," << y;
    }
    EXPECT_NE(renderer->ReadPixel(960, 540), sheet) << "the cover's mark in the middle";
    // Nothing under the cover takes a tap.
    Tap({960, 540});
    world().StepSeconds(2.5);
    ASSERT_EQ(Active(), "MainMenu") << "a tap through the cover launched a level";
    EXPECT_FALSE(R().loadingHolder->activeSelf());
}

// ---- Quick runs of menu taps.

TEST_F(MainMenuRoadsTest, NoQuickRunOfMenuTapsLeavesTheMenuWithoutAScreen) {
    enum Press { ToSettings, SettingsClose, ToLanguages, LanguagesBack };
    struct Run {
        const char* label;
        std::vector<std::pair<Press, double>> taps;  // each tap, then the seconds before the next
    };
    // Waits add up from the first tap: in the second run settings is tapped at 0, closed at 0.2
    // and tapped again at 0.5 seconds. The last wait is 0 because a common settling time follows.
    // By the labels, the overlap of two screens ends somewhere between 0.2 and 0.7 seconds.
    const Run runs[] = {
        {"map, settings, map within the overlap", {{ToSettings, 0.2}, {SettingsClose, 0}}},
        {"map, settings, map, settings", {{ToSettings, 0.2}, {SettingsClose, 0.3}, {ToSettings, 0}}},
        {"map, settings, map, settings, map", {{ToSettings, 0.1}, {SettingsClose, 0.1}, {ToSettings, 0.1}, {SettingsClose, 0}}},
        {"settings twice", {{ToSettings, 0}, {ToSettings, 0}}},
        {"settings, languages, settings, map", {{ToSettings, 0.1}, {ToLanguages, 0.1}, {LanguagesBack, 0.1}, {SettingsClose, 0}}},
        {"map, settings, map after the overlap", {{ToSettings, 0.7}, {SettingsClose, 0}}},
    };
    NotAFirstRun();
    Boot();
    // The runs share one boot, and each enters the map afresh through the start button. A failed
    // ASSERT in this body ends the whole test, so later runs are then not tried.
    for (const Run& run : runs) {
        SCOPED_TRACE(run.label);
        OpenMenu();
        TapObject(R().startButton->gameObject());
        world().StepSeconds(1.5);
        ASSERT_EQ(CurrentMenu(), "LevelSelect");
        for (const auto& [press, wait] : run.taps) {
            switch (press) {
                // The settings button sits in the top bar under the manager's own object, so it is
                // not looked up through a screen as the other three are.
                case ToSettings: TapObject(Manager().gameObject()->Find("TopBar/SettingsButton")); break;
                case SettingsClose: TapObject(Screen("Settings")->Find("AnimationHolder/Panel/CloseButton")); break;
                case ToLanguages: TapObject(Screen("Settings")->Find("AnimationHolder/Panel/Switches/LanguageButton")); break;
                case LanguagesBack: TapObject(Screen("LanguageSelect")->Find("AnimationHolder/Panel/BackButton")); break;
            }
            world().StepSeconds(wait);
        }
        // The taps may leave several switches under way at once; they need to end before the
        // screens' states mean anything.
        world().StepSeconds(2.5);
        ExpectOnlyTheCurrentScreenUp(run.label);
    }
}

// ---- The levels view.

TEST_F(MainMenuRoadsTest, TheWorldsViewIsOffWhileTheLevelsShowAndBackWithTheBackArrow) {
    NotAFirstRun();
    Boot();
    OpenMenu();
    engine::GameObject* worldsView = R().worldsScrollRectHolder->parent();
    TapObject(R().startButton->gameObject());
    world().StepSeconds(1.5);
    EXPECT_TRUE(worldsView->activeInHierarchy()) << "the map opens on the worlds";
    TapObject(R().worldsScrollRectHolder->GetChild(0)->GetChild(0));
    world().StepSeconds(1.5);
    ASSERT_TRUE(R().levelsScrollRectsHolder->GetChild(0)->activeInHierarchy());
    EXPECT_FALSE(worldsView->activeInHierarchy()) << "slid away and switched off";
    TapObject(Screen("LevelSelect")->Find("AnimationHolder/BackToWorlds"));
    // A short wait on purpose: the worlds view must be on from the start of the slide back, not
    // just at its end. The longer wait after it lets the slide finish before the next tap.
    world().StepSeconds(0.1);
    EXPECT_TRUE(worldsView->activeInHierarchy());
    world().StepSeconds(1.5);
    // The worlds strip takes its taps again.
    TapObject(R().worldsScrollRectHolder->GetChild(0)->GetChild(0));
    world().StepSeconds(1.5);
    EXPECT_TRUE(R().levelsScrollRectsHolder->GetChild(0)->activeInHierarchy());
    EXPECT_FALSE(worldsView->activeInHierarchy());
}

// ---- Texts.

TEST_F(MainMenuRoadsTest, UpperCasedLabelsFollowTheSelectedLanguage) {
    // Stored before Boot, so the language is already chosen when the game starts and the labels
    // are built.
    engine::PlayerPrefs::SetString("SelectedLanguage", "tr");
    Boot();
    OpenMenu();
    EXPECT_EQ(engine::Text::upperCaseLanguage(), "tr");
    int dotted = 0;
    for (engine::Text* label : world().engine().FindAll<engine::Text>()) {
        // Keeps just the tagged labels with a lower-case i, the letter whose capital differs in
        // Turkish: "bit" becomes "BİT", not "BIT".
        if (!label->gameObject()->CompareTag("UpperCase") || label->text().find('i') == std::string::npos) continue;
        // The expected text comes from the engine's own UpperCase, so this proves that labels use
        // the selected language. The search for a literal İ below checks the result independently
        // of that function.
        EXPECT_EQ(label->displayedText(), engine::UpperCase(label->text(), "tr")) << label->text();
        dotted += label->displayedText().find("İ") != std::string::npos ? 1 : 0;
    }
    // Fails if the loop skipped each label, in which case nothing above would have been checked.
    EXPECT_GT(dotted, 0) << "a Turkish label with an i shows its dotted capital";
}

// ---- A damaged configuration.

class BrokenConfigurationTest : public MainMenuRoadsTest {
protected:
    void SetUp() override {
        MainMenuRoadsTest::SetUp();
        // The game's assets, but for a configuration cut off in the middle.
        const std::filesystem::path assets = std::filesystem::path(SEEKSCAPE_SOURCE_DIR) / "assets";
        // The process id keeps test processes running side by side out of each other's folder; the
        // removal after it clears what an earlier process with the same id may have left.
        overlay_ = std::filesystem::temp_directory_path() / ("seekscape-broken-config-" + std::to_string(::getpid()));
        std::filesystem::remove_all(overlay_);
        std::filesystem::create_directories(overlay_);
        // Links the top-level entries instead of copying them, folders included. The configuration
        // must be left out: writing through a link to it would overwrite the real asset.
        for (const auto& entry : std::filesystem::directory_iterator(assets))
            if (entry.path().filename() != "WorldLevelStarsPoints.xml")
                std::filesystem::create_symlink(entry.path(), overlay_ / entry.path().filename());
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the resources root moves to the overlay. Both opened tags stay unclosed,
        // which makes the XML malformed.
        std::ofstream(overlay_ / "WorldLevelStarsPoints.xml") << "<levelstarspoints><starValuesLevel1>10";
        engine::Resources::SetRoot(overlay_);
        world().ExpectError("cannot be read");
    }
    void TearDown() override {
        MainMenuRoadsTest::TearDown();
        std::error_code ignored;
        // Removes the links themselves, not the assets they point to. The error_code overload
        // reports a failure through its argument, so clean-up does not throw out of TearDown.
        std::filesystem::remove_all(overlay_, ignored);
    }
    std::filesystem::path overlay_;
};

TEST_F(BrokenConfigurationTest, TheMenuSaysSoInsteadOfShowingAnEmptyMap) {
    world().LoadScene("Splash");
    StepUntilSceneIs("MainMenu", 4);
    ASSERT_EQ(Active(), "MainMenu");
    world().StepSeconds(1.2);
    // Checks first that the damage was noticed, so a failure here points at reading the
    // configuration and a later one at showing the message.
    ASSERT_FALSE(G::state.configuration.configurationError.empty());
    ASSERT_EQ(CurrentPopUp(), "PopUpMessage");
    auto* message = Manager().gameObject()->Find(MenuManager::kMessageTextPath)->GetComponent<engine::Text>();
    EXPECT_EQ(message->text(), game::LevelSelectManager::kConfigurationErrorText);
    // OK closes it; the start button brings it back instead of an empty map.
    TapObject(Button(Manager().gameObject()->Find(MenuManager::kMessagePopUpPath), "OkButton"));
    world().StepSeconds(1.2);
    ASSERT_EQ(CurrentPopUp(), "");
    TapObject(R().startButton->gameObject());
    world().StepSeconds(1.5);
    EXPECT_EQ(CurrentPopUp(), "PopUpMessage");
    // The same tap and wait lead to LevelSelect in the other tests; here the menu has to stay
    // where it was beneath the message.
    EXPECT_EQ(CurrentMenu(), "MainMenu");
}

}  // namespace
