/*
 * Checks how tips are dealt and how the loading screen leads from one scene to the next, on a game
 * clock that moves only when a test steps it. StartWithTips prepares the assets, the game state
 * and the scenes; EnterLoading puts the target in the shared selection state and brings the screen
 * up, and TimeOfSwitch steps on until another scene is active. The tip tests leave the screen out
 * and draw from TipsManager directly, and they parse again after changing the table, the platform
 * or the language. Durations are measured from the creation time that EnterLoading returns.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/prefab/PrefabSources.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/setup/PictureFiles.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"
#include "game/state/LoadingControler.h"
#include "game/state/LoadingScene.h"
#include "game/state/TipsManager.h"
#include "platform/sdl/video/SdlImageDecoder.h"
#include "tests/game/state/StateFixture.h"

namespace {

using game::GlobalVariables;
using game::LoadingScene;
using game::TipsManager;

// The game state's first scene on the test's own assets, with a loading screen of the test's
// own and two plain scenes to go to.
class LoadingSceneTest : public state_tests::StateFixture {
protected:
    // An empty list writes no file at all, which is how a test gets the missing-table case. The
    // table goes out before Start(), so it is in place for whatever the state reads while
    // starting; a test that replaces it later has to call ParseTips() itself.
    void StartWithTips(const std::vector<std::string>& tips) {
        if (!tips.empty()) WriteAsset("Tips/Tips_en.json", TextTable(tips));
        Start();
        world().AddScene("LoadingScene", [](engine::Scene& s) { BuildLoading(s); });
        world().AddScene("MainMenu", [](engine::Scene& s) { s.CreateObject("MenuMarker"); });
        world().AddScene("Level", [](engine::Scene& s) { s.CreateObject("LevelMarker"); });
        world().Step();
    }

    // Builds the screen by hand, with just the parts the tests look at. It is static and captures
    // nothing, so the scene can be built again on each load, as the test with two scene names
    // does.
    static void BuildLoading(engine::Scene& s) {
        engine::GameObject* root = s.CreateObject<engine::RectTransform>("LoadingScene");
        // No transitions are declared, so nothing in the controller moves it from kArriving to
        // kDeparting. When a test sees the departing state, the code under test has put it there.
        auto* animator = root->AddComponent<engine::Animator>(engine::AnimatorController::Build()
                                                                  .State("Empty")
                                                                  .State(LoadingScene::kArriving)
                                                                  .State(LoadingScene::kDeparting)
                                                                  .Done());
        engine::GameObject* tip = root->CreateChild<engine::RectTransform>("Tip");
        // Goes with the capitals that the screen test expects from displayedText() for a tip
        // written in mixed case.
        tip->SetTag("UpperCase");
        engine::GameObject* bar = root->CreateChild<engine::RectTransform>("Bar");
        auto* barImage = bar->AddComponent<engine::Image>();
        // The tests read the progress back as the fill amount, from 0 for an empty bar to 1 for a
        // full one.
        barImage->SetType(engine::ImageType::Filled);
        barImage->SetFillAmount(0);
        engine::GameObject* curtain = root->CreateChild<engine::RectTransform>("Curtain");
        auto* controler = curtain->AddComponent<game::LoadingControler>();
        controler->gameplayIconHolder = curtain->CreateChild<engine::RectTransform>("IconHolder")->transform();
        controler->gameplayTypeText = curtain->CreateChild<engine::RectTransform>("ModeName")->AddComponent<engine::Text>();
        // The references are assigned after AddComponent returns, so the component cannot use them
        // during its construction, only once this builder has run.
        auto* loading = root->AddComponent<LoadingScene>();
        loading->tipsTextHolder = tip->AddComponent<engine::Text>();
        loading->loadingAnimator = animator;
        loading->fakeLoadingProgressBar = barImage;
        loading->percentageText = root->CreateChild<engine::RectTransform>("Percent")->AddComponent<engine::Text>();
        loading->loadingControler = controler;
    }

    TipsManager& tips() { return *GlobalVariables::globalVariables->GetComponent<TipsManager>(); }
    LoadingScene* loading() { return world().engine().FindFirst<LoadingScene>(); }
    std::string Active() { return world().engine().activeScene()->name(); }

    // Loads the loading screen and returns the game time it was created at.
    double EnterLoading(const std::string& next) {
        // The target must be set before the screen exists, because the screen takes its
        // destination from the selection and not from an argument. One step then brings the screen
        // in, so the time returned is that of its first frame.
        GlobalVariables::state.selection.sceneToLoad = next;
        world().engine().LoadScene("LoadingScene");
        world().Step();
        return world().engine().time().time;
    }
    // Steps until the active scene changes; the game time it changed at.
    double TimeOfSwitch(double limit) {
        // The limit is a point in game time, not a duration, so callers pass created + 20 and the
        // like. Reaching it also ends the loop and returns normally; only a look at Active()
        // afterwards tells a switch from a timeout.
        const std::string before = Active();
        while (Active() == before && world().engine().time().time < limit) world().Step();
        return world().engine().time().time;
    }
};

// Four draws into a set give four entries only if no tip came twice. The fifth draw has to refill
// the empty pile and take one from it, which leaves 4 - 1 = 3.
TEST_F(LoadingSceneTest, EveryTipIsShownOnceBeforeAnyRepeats) {
    StartWithTips({"one", "two", "three", "four"});
    std::set<std::string> cycle;
    for (int i = 0; i < 4; ++i) cycle.insert(tips().GetTip());
    EXPECT_EQ(cycle, (std::set<std::string>{"one", "two", "three", "four"}));
    EXPECT_TRUE(tips().tips.empty());
    const std::string fifth = tips().GetTip();
    EXPECT_TRUE(cycle.count(fifth)) << fifth;
    EXPECT_EQ(tips().tips.size(), 3u) << "a new cycle from all four";
    EXPECT_EQ(tips().tip, fifth);
}

// With the third of four entries left out, a cycle is three draws long. Three cycles are played so
// that the refills are checked as well as the first deal; a refill from the full table would bring
// "phone" back.
TEST_F(LoadingSceneTest, ATabletNeverShowsThePhoneOnlyTip) {
    StartWithTips({"one", "two", "phone", "four"});
    // The flag is set after the start has finished, so the table has to be parsed again for it to
    // count.
    GlobalVariables::state.platform.isTablet = true;
    tips().ParseTips();
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<std::string> shown;
        for (int i = 0; i < 3; ++i) shown.insert(tips().GetTip());
        EXPECT_EQ(shown, (std::set<std::string>{"one", "two", "four"}));
    }
}

// Both cases must fall back to the empty string. The second file is well-formed JSON, so it is the
// content that gets refused and not the syntax.
TEST_F(LoadingSceneTest, AMissingOrDamagedTipsTableDealsTheEmptyTip) {
    StartWithTips({});
    EXPECT_EQ(tips().GetTip(), "");
    WriteAsset("Tips/Tips_en.json", "{\"xml\": [1, 2]}");
    tips().ParseTips();
    EXPECT_EQ(tips().GetTip(), "");
    EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "cannot be read"));
}

// One of the two English tips is drawn first, so one is still in the pile when the language
// changes. Three draws that give exactly the three French tips show that this leftover was dropped
// and not dealt into the new cycle.
TEST_F(LoadingSceneTest, ALanguageChangeStartsANewCycle) {
    StartWithTips({"one", "two"});
    WriteLanguage("fr");
    WriteAsset("Tips/Tips_fr.json", TextTable({"un", "deux", "trois"}));
    EXPECT_NE(tips().GetTip(), "");
    ASSERT_TRUE(game::LanguageManager::Instance()->ChangeLanguage("fr"));
    tips().ParseTips();
    std::set<std::string> shown;
    for (int i = 0; i < 3; ++i) shown.insert(tips().GetTip());
    EXPECT_EQ(shown, (std::set<std::string>{"un", "deux", "trois"}));
}

struct LoadCase {
    int loadFrames;       // how long the background load takes, in frames of 1/60 s
    double activatesAt;   // seconds after the loading screen was created
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; without it
// the parameter would be printed as raw bytes. It must stay in the namespace of LoadCase.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << "a load of " << c.loadFrames << " frames"; }

class LoadingActivationTest : public LoadingSceneTest, public ::testing::WithParamInterface<LoadCase> {};

// The limit of 20 s is well past the slowest case at 9 s, so a switch that never comes ends the
// stepping and fails on the active scene. The tolerance is two frames, about 0.033 s.
TEST_P(LoadingActivationTest, TheNextSceneWaitsForTheBarAndTheDepartureOrForItsLoad) {
    StartWithTips({"Tap the hint button when you are stuck"});
    world().engine().SetAsyncLoadFrames(GetParam().loadFrames);
    const double created = EnterLoading("Level");
    ASSERT_EQ(Active(), "LoadingScene");
    const double switched = TimeOfSwitch(created + 20);
    EXPECT_EQ(Active(), "Level");
    EXPECT_NEAR(switched - created, GetParam().activatesAt, 2.0 / 60);
}

// Loads of 1 and 120 frames (2 s) are over long before the bar and the departure, so both switch
// at 6.8 s. A load of 540 frames takes 540 / 60 = 9 s and then sets the time itself. The suffixes,
// such as LoadOf540Frames, must be unique and keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Loads, LoadingActivationTest,
                         ::testing::Values(LoadCase{1, 6.8}, LoadCase{120, 6.8}, LoadCase{540, 9.0}),
                         [](const auto& test) { return "LoadOf" + std::to_string(test.param.loadFrames) + "Frames"; });

TEST_F(LoadingSceneTest, TheScreenShowsATipTheModeAndABarThatIsFullAtSixSeconds) {
    StartWithTips({"Tap the hint button when you are stuck"});
    GlobalVariables::state.selection.gameMode = 1;
    const double created = EnterLoading("Level");
    LoadingScene* screen = loading();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tipsTextHolder->displayedText(), "TAP THE HINT BUTTON WHEN YOU ARE STUCK");
    EXPECT_EQ(screen->loadingControler->gameplayTypeText->text(), game::LanguageManager::texts.timeAttack);
    EXPECT_EQ(screen->loadingAnimator->GetCurrentStateName(), LoadingScene::kArriving);

    // Two of six seconds is a third, so an evenly filling bar would stand near 0.33; the bounds
    // leave room for one that fills unevenly.
    world().StepSeconds(2);
    const float atTwo = screen->fakeLoadingProgressBar->fillAmount();
    EXPECT_GT(atTwo, 0.2f);
    EXPECT_LT(atTwo, 0.5f);
    // The cast cuts the fraction off: a fill of 0.339 has to read 33%.
    EXPECT_EQ(screen->percentageText->text(), std::to_string(static_cast<int>(atTwo * 100)) + "%");
    while (world().engine().time().time < created + 6 - 1.5 / 60) world().Step();
    // The loop stops at the first frame at or after 5.975 s, which is before 5.992 s, so the bar
    // must still be short of full. Two more frames land between 6.008 and 6.025 s, just past the
    // six seconds. Aiming at half a frame keeps rounding in the summed time from shifting the
    // result by a frame.
    EXPECT_LT(screen->fakeLoadingProgressBar->fillAmount(), 1.0f);
    world().StepFrames(2);
    EXPECT_FLOAT_EQ(screen->fakeLoadingProgressBar->fillAmount(), 1.0f);
    EXPECT_EQ(screen->percentageText->text(), "100%");
    // The departure starts with the full bar while the loading scene is still active; the switch
    // follows at about 6.8 s.
    EXPECT_EQ(screen->loadingAnimator->GetCurrentStateName(), LoadingScene::kDeparting);
    EXPECT_EQ(Active(), "LoadingScene");
}

TEST_F(LoadingSceneTest, TheLevelsPicturesAreDecodedBeforeTheLevelIsLetIn) {
    engine::SdlImageDecoder::Install();
    // A real picture is needed because the decoder has to succeed on it. A file that cannot be
    // opened gives an empty string here, which the size check turns into a clear failure.
    std::ifstream in(std::string(SEEKSCAPE_SOURCE_DIR) + "/assets/Level1/objects/apple.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 100u);
    // The damaged picture stands between the two good ones, so b.png is found decoded only if the
    // failure on cut.png does not end the work.
    WriteAsset("Level1/SceneHolder.prefab", R"(<prefab><object name="SceneHolder">
        <object name="A"><component type="SpriteRenderer" sprite="a.png"/></object>
        <object name="Cut"><component type="SpriteRenderer" sprite="cut.png"/></object>
        <object name="B"><component type="SpriteRenderer" sprite="b.png"/></object>
      </object></prefab>)");
    WriteAsset("Level1/a.png", png);
    WriteAsset("Level1/b.png", png);
    WriteAsset("Level1/cut.png", png.substr(0, png.size() / 3));
    StartWithTips({"tip"});
    // What the level finds decoded as it is built: the stand-in level decodes nothing itself.
    std::map<std::string, bool> found;
    // Takes the place of the plain "Level" that StartWithTips registered. The map is captured by
    // reference and filled while the scene is built; if this builder never ran, it would stay
    // empty and differ from the three expected entries.
    world().AddScene("Level", [&found](engine::Scene& s) {
        s.CreateObject("LevelMarker");
        const engine::PictureSource place = engine::LoadBuiltInPicture("Level1");
        for (const char* file : {"a.png", "b.png", "cut.png"})
            found[file] = place.assets && place.assets->Cached(engine::PictureFiles::CacheKey(file)) != nullptr;
    });
    // Picks the location whose files were written under Level1 above.
    GlobalVariables::state.selection.locationIndex = 1;
    const double created = EnterLoading("Level");
    TimeOfSwitch(created + 10);
    ASSERT_EQ(Active(), "Level");
    const std::map<std::string, bool> expected{{"a.png", true}, {"b.png", true}, {"cut.png", false}};
    EXPECT_EQ(found, expected) << "the damaged one is left for the level to report";
    EXPECT_FALSE(world().LogContains("cut.png")) << "decoding ahead reports nothing itself";
}

// The second round starts from the main menu the first one ended in, and EnterLoading puts the
// loading screen up again before the wait begins. Ten seconds leave room for the usual 6.8.
TEST_F(LoadingSceneTest, AnEmptyOrUnknownSceneNameLeadsToTheMainMenu) {
    StartWithTips({"tip"});
    for (const char* next : {"", "NoSuchScene"}) {
        const double created = EnterLoading(next);
        TimeOfSwitch(created + 10);
        EXPECT_EQ(Active(), "MainMenu") << "'" << next << "'";
    }
}

TEST_F(LoadingSceneTest, ACurtainHoldsTheIconOfTheModeMadeLastAndNoneForAnUnknownMode) {
    StartWithTips({"tip"});
    auto& icons = GlobalVariables::globalVariables->listOfGameplayIcons;
    icons.clear();
    // Makes eleven icons, so the valid modes are 0 to 10 and the mode is the index into the list.
    // The scale of 3 is there to be overwritten, and the picture rests in "Empty" so that "First"
    // can only come from IconPlayFirst().
    for (int mode = 0; mode <= 10; ++mode) {
        icons.push_back(std::make_shared<engine::Template>(engine::Template{
            "Icon" + std::to_string(mode), [](engine::GameObject& root) {
                root.transform()->SetLocalScale({3, 3, 1});
                root.CreateChild<engine::RectTransform>("Picture")
                    ->AddComponent<engine::Animator>(
                        engine::AnimatorController::Build().State("Empty").State("First").Default("Empty").Done());
            }}));
    }
    GlobalVariables::state.selection.gameMode = 4;
    EnterLoading("Level");
    game::LoadingControler& curtain = *loading()->loadingControler;
    engine::Transform* holder = curtain.gameplayIconHolder.get();
    ASSERT_EQ(holder->childCount(), 1);
    EXPECT_EQ(holder->GetChild(0)->gameObject()->name(), "Icon4");
    // The icon must come out at scale 1 although its template sets 3.
    EXPECT_EQ(holder->GetChild(0)->localScale().x, 1);
    EXPECT_EQ(curtain.gameplayTypeText->text(), game::LanguageManager::texts.jumbledWords);

    // No frame is stepped between the call and the count, so the old icon has to leave the holder
    // at once and not at the end of a frame.
    GlobalVariables::state.selection.gameMode = 9;
    curtain.SetGameplayIconAndText();
    curtain.IconPlayFirst();
    ASSERT_EQ(holder->childCount(), 1);
    EXPECT_EQ(holder->GetChild(0)->gameObject()->name(), "Icon9");
    EXPECT_EQ(holder->GetChild(0)->GetChild(0)->gameObject()->GetComponent<engine::Animator>()->GetCurrentStateName(),
              "First");

    // One past the last index, 10: the old icon goes and no new one is made, yet the label still
    // has a text.
    GlobalVariables::state.selection.gameMode = 11;
    curtain.SetGameplayIconAndText();
    EXPECT_EQ(holder->childCount(), 0);
    EXPECT_EQ(curtain.gameplayTypeText->text(), game::LanguageManager::texts.memoryGame);
}

}  // namespace
