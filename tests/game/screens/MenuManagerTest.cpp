/*
 * Pins down the timing and the rules of the menu manager: which screen is current, when an old one
 * goes off, when a pop-up may open and what the back key does. Each test acts through the manager
 * or a key press, steps the clock and then reads the state back by object name. Many checks come
 * in pairs just before and just after a moment, so the step lengths are part of what is tested.
 * The last tests cover scene loading by name and the registries that lead to the manager.
 */
#include <gtest/gtest.h>

#include "tests/game/screens/MenuFixture.h"

namespace {

using game::GlobalVariables;
using screens_tests::MenuFixture;

class MenuManagerTest : public MenuFixture {};

// The list leaves out three of the pop-ups in disabledObjects; the five named here stand for the
// screens, the pop-ups and the curtain.
TEST_F(MenuManagerTest, TheFirstScreenOpensOneFrameAfterTheStartAndTheRestAreOff) {
    StartAtMenu();
    EXPECT_EQ(CurrentMenu(), "MainMenu");
    EXPECT_TRUE(manager().currentMenu->IsOpen());
    for (const char* off : {"LevelSelect", "Settings", "LanguageSelect", "PopUps/PopUpMessage", "LoadingHolder"})
        EXPECT_FALSE(Active(off)) << off;
    EXPECT_FALSE(manager().popupOpened);
}

TEST_F(MenuManagerTest, APopUpIsRefusedWhileAnotherIsOpenOrClosingAndTheRefusalIsReported) {
    StartAtMenu();
    EXPECT_TRUE(manager().ShowPopUpMenu(Object("PopUps/RatePopUp")));
    EXPECT_EQ(CurrentPopUp(), "RatePopUp");
    EXPECT_FALSE(manager().ShowPopUpMenu(Object("PopUps/CrossPromotionCharacter")));
    EXPECT_FALSE(Active("PopUps/CrossPromotionCharacter"));
    EXPECT_FALSE(manager().popupFullyOpened);
    world().StepSeconds(1.02);
    EXPECT_TRUE(manager().popupFullyOpened);

    manager().ClosePopUpMenu(Object("PopUps/RatePopUp"));
    // The closing pop-up remains the current one until its time is up, so this pointer is still
    // valid here.
    EXPECT_FALSE(manager().currentPopUpMenu->IsOpen());
    world().StepSeconds(0.5);
    EXPECT_FALSE(manager().ShowPopUpMenu(Object("PopUps/CrossPromotionCharacter")));
    EXPECT_TRUE(Active("PopUps/RatePopUp")) << "still playing its closing animation";
    world().StepSeconds(0.52);
    EXPECT_FALSE(Active("PopUps/RatePopUp"));
    EXPECT_FALSE(manager().popupOpened);
    EXPECT_EQ(CurrentPopUp(), "");
    EXPECT_TRUE(manager().ShowPopUpMenu(Object("PopUps/CrossPromotionCharacter")));
    EXPECT_TRUE(Active("PopUps/CrossPromotionCharacter"));
}

// Two waits overlap. The pop-up opens at 0 s and starts to close at 0.5 s; at 1.1 s the opening
// wait has run out and sets popupFullyOpened although the pop-up is on its way out. At 1.55 s,
// 1.05 s after the close, both flags must be down, so the end of the closing has to clear the late
// one too.
TEST_F(MenuManagerTest, APopUpClosedEarlyStaysMarkedUntilItsClosingEnds) {
    StartAtMenu();
    ASSERT_TRUE(manager().ShowPopUpMenu(Object("PopUps/RatePopUp")));
    world().StepSeconds(0.5);
    manager().ClosePopUpMenu(Object("PopUps/RatePopUp"));
    world().StepSeconds(0.6);
    EXPECT_TRUE(manager().popupFullyOpened) << "the opening wait ends during the closing";
    EXPECT_FALSE(manager().ShowPopUpMenu(Object("PopUps/DownloadProgressBar")));
    world().StepSeconds(0.45);
    EXPECT_FALSE(manager().popupOpened);
    EXPECT_FALSE(manager().popupFullyOpened);
}

TEST_F(MenuManagerTest, TheMessagePopUpWritesBothLabelsAndReportsWhetherItOpened) {
    StartAtMenu();
    EXPECT_TRUE(manager().ShowPopUpMessage("Oops", "No connection"));
    auto text = [&](const char* path) { return Object(path)->GetComponent<engine::Text>()->text(); };
    EXPECT_EQ(text(game::MenuManager::kMessageTitlePath), "Oops");
    EXPECT_EQ(text(game::MenuManager::kMessageTextPath), "No connection");
    EXPECT_EQ(CurrentPopUp(), "PopUpMessage");
    // Refused because the first message is still up.
    EXPECT_FALSE(manager().ShowPopUpDialogCustomMessageText("Second"));
    // Writes to the pop-up that is already open; the title changes without a new opening.
    manager().ShowPopUpMessageTitleText("Title only");
    EXPECT_EQ(text(game::MenuManager::kMessageTitlePath), "Title only");
}

struct Switch {
    const char* from;
    const char* to;
    float overlap;  // how long the old screen stays active under the new one; 0: next frame
};

void PrintTo(const Switch& s, std::ostream* out) { *out << s.from << " to " << s.to; }

class MenuSwitchTest : public MenuFixture, public ::testing::WithParamInterface<Switch> {};

// The old screen begins to close in the call itself, but the new one becomes current only in the
// next frame, so currentMenu names the old screen until the step.
TEST_P(MenuSwitchTest, TheOldScreenStaysUpForItsOverlap) {
    const Switch& c = GetParam();
    StartAtMenu();
    if (std::string(c.from) != "MainMenu") {
        manager().ShowMenu(Object(c.from));
        // Longer than the longest overlap in the table, 1.02 s, so the way to the starting screen
        // is over before the measured switch begins.
        world().StepSeconds(1.2);
    }
    ASSERT_EQ(CurrentMenu(), c.from);
    manager().ShowMenu(Object(c.to));
    EXPECT_FALSE(manager().currentMenu->IsOpen()) << "the old screen starts closing at once";
    world().Step();
    EXPECT_EQ(CurrentMenu(), c.to);
    EXPECT_TRUE(Active(c.to));
    EXPECT_TRUE(manager().currentMenu->IsOpen());
    if (c.overlap == 0) {
        EXPECT_FALSE(Active(c.from));
        return;
    }
    // Brackets the moment the old screen goes off. For an overlap of 0.54 it must be active 0.49 s
    // after the step and off at 0.56 s; for 1.02 the two points are 0.97 and 1.04 s.
    world().StepSeconds(c.overlap - 0.05);
    EXPECT_TRUE(Active(c.from));
    world().StepSeconds(0.07);
    EXPECT_FALSE(Active(c.from));
}

// The overlap belongs to the pair and not to one screen: Settings stays 1.02 s under the map but
// has no overlap under the language screen, and the start screen stays 0.54 s under Settings but
// has none under the map.
INSTANTIATE_TEST_SUITE_P(Switches, MenuSwitchTest,
                         ::testing::Values(Switch{"Settings", "LevelSelect", 1.02f}, Switch{"LevelSelect", "Settings", 0.54f},
                                           Switch{"MainMenu", "Settings", 0.54f}, Switch{"Settings", "LanguageSelect", 0},
                                           Switch{"MainMenu", "LevelSelect", 0}, Switch{"LanguageSelect", "Settings", 0.54f}),
                         [](const auto& test) { return std::string(test.param.from) + "To" + test.param.to; });

// The screen goes off between 0.7 and 0.76 s after the call. It stays the current menu even then,
// because closing a menu names no successor.
TEST_F(MenuManagerTest, CloseMenuDeactivatesAfterItsClosingAnimationAndKeepsTheCurrentMenu) {
    StartAtMenu();
    manager().CloseMenu(Object("MainMenu"));
    EXPECT_FALSE(manager().currentMenu->IsOpen());
    world().StepSeconds(0.7);
    EXPECT_TRUE(Active("MainMenu"));
    world().StepSeconds(0.06);
    EXPECT_FALSE(Active("MainMenu"));
    EXPECT_EQ(CurrentMenu(), "MainMenu");
    manager().CloseMenu(nullptr);  // nothing to close, nothing breaks
}

// The flag must be set before StartAtMenu, since it decides what the menu opens on. The two
// screens trade places: the map becomes current, and the start screen takes its slot 0 in the
// disabled list.
TEST_F(MenuManagerTest, BackFromALevelTheMenuOpensOnTheMapAndTheStartScreenIsOff) {
    GlobalVariables::state.flow.alreadyEnteredLevelSelectPhase = true;
    StartAtMenu();
    EXPECT_EQ(CurrentMenu(), "LevelSelect");
    EXPECT_TRUE(Active("LevelSelect"));
    EXPECT_FALSE(Active("MainMenu"));
    EXPECT_EQ(manager().disabledObjects[0]->name(), "MainMenu");
}

// ---- The back key.

enum class PopUp { None, Quit, Download, Rate };
// What a press leads to. ExitAd and Nothing both leave the screens as they were and differ only in
// the request to the plug-in.
enum class Outcome { QuitPopUp, ToMap, ToSettings, ExitAd, PopUpCloses, Nothing };

// The state before the key is pressed, and the one outcome expected from it.
struct BackKeyCase {
    const char* menu;
    PopUp popUp;
    bool curtain;
    bool amazon;
    Outcome outcome;
};

const char* NameOf(PopUp p) {
    switch (p) {
        case PopUp::None: return "NoPopUp";
        case PopUp::Quit: return "QuitPopUp";
        case PopUp::Download: return "DownloadPopUp";
        case PopUp::Rate: return "RatePopUp";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}
// Gives names such as LevelSelectRatePopUpCurtain. They serve as test names, so two rows must not
// come out the same, and only letters and digits may appear.
std::string NameOf(const BackKeyCase& c) {
    return std::string(c.menu) + NameOf(c.popUp) + (c.curtain ? "Curtain" : "") + (c.amazon ? "OtherStore" : "");
}
void PrintTo(const BackKeyCase& c, std::ostream* out) { *out << NameOf(c); }

class BackKeyTest : public MenuFixture, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, TheFirstRuleThatAppliesIsTaken) {
    const BackKeyCase& c = GetParam();
    StartAtMenu();
    if (std::string(c.menu) != "MainMenu") {
        manager().ShowMenu(Object(c.menu));
        world().StepSeconds(1.2);
    }
    // Indexed by the value of PopUp, so the order must follow that enum; the empty first entry
    // belongs to None and is not used.
    const char* popUps[] = {"", "PopUps/CrossPromotionCharacter", "PopUps/DownloadProgressBar", "PopUps/RatePopUp"};
    if (c.popUp != PopUp::None) {
        ASSERT_TRUE(manager().ShowPopUpMenu(Object(popUps[static_cast<int>(c.popUp)])));
    }
    // Lets the pop-up open fully, which takes up to 1.02 s, so that the press does not fall into
    // the opening.
    world().StepSeconds(1.1);
    // Raised last, after the moves above have been made without it.
    if (c.curtain) Object("LoadingHolder")->SetActive(true);
    GlobalVariables::state.platform.isAmazon = c.amazon;
    // Drops what starting the menu and opening the pop-up may have sent, so the count below covers
    // only the key press.
    plugin().ClearRequests();
    const std::string popUpBefore = CurrentPopUp();

    world().PressKey(engine::KeyCode::Escape);
    world().StepSeconds(0.2);

    const bool exitAd = plugin().CountOf("ShowExitInterstitial") == 1;
    // Checked for each row, so a case that expects something else also fails if the ad is asked
    // for.
    EXPECT_EQ(exitAd, c.outcome == Outcome::ExitAd);
    switch (c.outcome) {
    case Outcome::QuitPopUp:
        EXPECT_EQ(CurrentPopUp(), "CrossPromotionCharacter");
        EXPECT_TRUE(Active("PopUps/CrossPromotionCharacter"));
        break;
    case Outcome::ToMap:
        EXPECT_EQ(CurrentMenu(), "LevelSelect");
        break;
    case Outcome::ToSettings:
        EXPECT_EQ(CurrentMenu(), "Settings");
        break;
    case Outcome::PopUpCloses:
        EXPECT_FALSE(manager().currentPopUpMenu->IsOpen());
        // With the 0.2 s above this makes 1.2 s since the press, enough for the closing of about
        // 1.02 s.
        world().StepSeconds(1);
        EXPECT_EQ(CurrentPopUp(), "");
        break;
    case Outcome::ExitAd:
    case Outcome::Nothing:
        EXPECT_EQ(CurrentMenu(), c.menu);
        EXPECT_EQ(CurrentPopUp(), popUpBefore);
        // With a pop-up up, the same name is not enough: it would also fit one that has begun to
        // close.
        if (!popUpBefore.empty()) {
            EXPECT_TRUE(manager().currentPopUpMenu->IsOpen());
        }
        break;
    }
}

// Rows that differ in one field show what that field does. The curtain stops the key on the map,
// with or without a pop-up, but not on Settings, which still leads to the map. The quit pop-up on
// the start screen asks for the exit ad unless isAmazon is set. The rating pop-up closes on the
// key, while the download one ignores it.
INSTANTIATE_TEST_SUITE_P(
    Rules, BackKeyTest,
    ::testing::Values(BackKeyCase{"MainMenu", PopUp::None, false, false, Outcome::QuitPopUp},
                      BackKeyCase{"LevelSelect", PopUp::None, false, false, Outcome::QuitPopUp},
                      BackKeyCase{"LevelSelect", PopUp::None, true, false, Outcome::Nothing},
                      BackKeyCase{"Settings", PopUp::None, false, false, Outcome::ToMap},
                      BackKeyCase{"Settings", PopUp::None, true, false, Outcome::ToMap},
                      BackKeyCase{"LanguageSelect", PopUp::None, false, false, Outcome::ToSettings},
                      BackKeyCase{"MainMenu", PopUp::Quit, false, false, Outcome::ExitAd},
                      BackKeyCase{"MainMenu", PopUp::Quit, false, true, Outcome::Nothing},
                      BackKeyCase{"LevelSelect", PopUp::Quit, true, false, Outcome::Nothing},
                      BackKeyCase{"LevelSelect", PopUp::Rate, false, false, Outcome::PopUpCloses},
                      BackKeyCase{"Settings", PopUp::Rate, false, false, Outcome::PopUpCloses},
                      BackKeyCase{"LevelSelect", PopUp::Rate, true, false, Outcome::Nothing},
                      BackKeyCase{"LevelSelect", PopUp::Download, false, false, Outcome::Nothing}),
    [](const auto& test) { return NameOf(test.param); });

TEST_F(MenuManagerTest, TheBackKeyIsNotHandledOutsideTheMainMenu) {
    world().LoadScene("Splash");
    world().Step();
    world().LoadScene("Level");
    world().StepFrames(2);
    // The fixture's manager() goes through the level-select registry, which is null in this scene.
    auto* manager = game::LevelControler::Instance()->menuManager.get();
    ASSERT_NE(manager, nullptr);
    // Gives the manager a quit pop-up to show, so that a missing one cannot be the reason why
    // nothing opens.
    manager->characterQuitMenu = manager->gameObject()->CreateChild<engine::RectTransform>("CrossPromotionCharacter");
    world().PressKey(engine::KeyCode::Escape);
    world().StepFrames(3);
    EXPECT_FALSE(manager->popupOpened);
}

// An empty name is refused within the call and logged before any step, while an unknown one gets a
// step before the check. The scene must survive both. The asynchronous load then gets six frames
// to finish and switch.
TEST_F(MenuManagerTest, SceneLoadsByNameLogTheirFailuresAndKeepTheScene) {
    StartAtMenu();
    manager().LoadScene("");
    EXPECT_TRUE(world().LogContains("Can't load scene: Level name to set"));
    manager().LoadScene("NoSuchScene");
    world().Step();
    EXPECT_TRUE(world().LogContains("Can't load scene: "));
    EXPECT_EQ(world().engine().activeScene()->name(), "MainMenu");
    manager().LoadSceneAsync("Level");
    world().StepFrames(6);
    EXPECT_EQ(world().engine().activeScene()->name(), "Level");
}

// ---- The registries.

TEST_F(MenuManagerTest, EachRegistryIsFoundInItsSceneAndFoundAnewAfterAReturn) {
    StartAtMenu();
    // A Ref is kept instead of a plain pointer because it can still be asked, after its scene has
    // gone, whether its object was destroyed.
    engine::Ref<game::LevelSelectControler> first = game::LevelSelectControler::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(game::LevelControler::Instance(), nullptr);

    world().LoadScene("Level");
    world().Step();
    EXPECT_TRUE(first.destroyed());
    // Instance() must not hand out the registry of the scene just left; with none in the new scene
    // the answer is null.
    EXPECT_EQ(game::LevelSelectControler::Instance(), nullptr);
    engine::Ref<game::LevelControler> level = game::LevelControler::Instance();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->menuManager->gameObject()->scene()->name(), "Level");

    world().LoadScene("MainMenu");
    world().Step();
    EXPECT_TRUE(level.destroyed());
    game::LevelSelectControler* second = game::LevelSelectControler::Instance();
    ASSERT_NE(second, nullptr);
    // Being non-null is not enough: the registry has to belong to the newly loaded scene.
    EXPECT_EQ(second->gameObject()->scene(), world().engine().activeScene());
    EXPECT_EQ(game::LevelControler::Instance(), nullptr);
}

}  // namespace
