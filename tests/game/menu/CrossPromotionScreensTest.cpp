/*
 * Drives the cross-promotion screens as a player does, by taps, the back key and waits on the
 * simulated clock: the rotating button on the start screen, and the grid of games reached by
 * quitting from the map. The fixture boots the game, replaces the catalogue with made-up games and
 * then builds the menu, whose screens copy what they need from it. Links are checked through the
 * recorded list of opened addresses. The helpers depend on order: the map has to be open before
 * the quit road is taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/render/RawImage.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "game/menu/CrossPromotion.h"
#include "game/menu/ExitCrossPromotion.h"
#include "game/menu/StartCrossPromotion.h"
#include "game/state/LanguageManager.h"
#include "tests/game/menu/MenuOffersFixture.h"

namespace {

using game::CrossPromotion;
using game::CrossPromotionData;
using game::ExitCrossPromotion;
using game::StartCrossPromotion;

// The icon is 2 by 2 pixels of 4 bytes each, hence 16 bytes. Titles are keyed by language code,
// and a game may lack some of them.
CrossPromotionData Game(std::string link, std::map<std::string, std::string> titles) {
    CrossPromotionData game;
    game.appIcon = engine::Texture::FromPixels(2, 2, std::vector<uint8_t>(16, 200));
    game.link = std::move(link);
    game.appNameTranslations = std::move(titles);
    return game;
}

class CrossPromotionScreensTest : public menu_tests::MenuOffersFixture {
protected:
    // The menu made over a catalogue of these games.
    void OpenMenuWith(std::vector<CrossPromotionData> games) {
        // On a first run Start goes straight into the first level, and the map that the quit road
        // begins on would not open.
        NotAFirstRun();
        Boot();
        // Belongs between Boot and OpenMenu: the instance has to exist to receive the games, and
        // the screens take their copies when the menu is made.
        CrossPromotion::Instance()->crossPromotionData = std::move(games);
        OpenMenu();
    }
    StartCrossPromotion& Rotation() { return *R().startCrossPromotionHolder->GetComponent<StartCrossPromotion>(); }
    std::string Shown() { return Rotation().currentText->text(); }
    // The scene names its cells from 1, the tests count from 0 as the catalogue does.
    engine::GameObject* Cell(int i) { return R().crossPromotionPanel->Find("AnimationHolder/Panel/Games/Game" + std::to_string(i + 1)); }
    std::string CellName(int i) {
        return Cell(i)->Find("Look/Content/" + std::string(ExitCrossPromotion::kLabelName))->GetComponent<engine::Text>()->text();
    }
    // The back key on the map, then the quit pop-up's yes: the games panel.
    void OpenMapByStart() {
        TapObject(R().startButton->gameObject());
        world().StepSeconds(1.5);
    }
    // From the map.
    void QuitRoadToTheGames() {
        // A failed ASSERT leaves only this helper; the calling test runs on after it.
        ASSERT_EQ(CurrentMenu(), "LevelSelect");
        world().PressKey(engine::KeyCode::Escape);
        world().Step();
        ASSERT_EQ(CurrentPopUp(), "CrossPromotionCharacter");
        world().StepSeconds(1.1);
        TapPath(R().menuManager->characterQuitMenu.get(), "AnimationHolder/Body/YesButton");
        world().StepSeconds(1.2);
        ASSERT_EQ(CurrentMenu(), "CrossPromotionPanel");
        ASSERT_EQ(CurrentPopUp(), "");
    }
};

TEST_F(CrossPromotionScreensTest, TheStartScreenRotatesThroughTheGamesEveryTwoSeconds) {
    struct Case {
        const char* name;
        std::vector<std::string> games;
        std::vector<std::string> shown;  // at creation, then every 2 s
    };
    // With three games the third change wraps round: Alpha at 0 s, Beta at 2, Gamma at 4, Alpha at
    // 6, Beta at 8. A single game follows itself, and an empty catalogue leaves the label blank.
    const Case cases[] = {
        {"three games", {"Alpha", "Beta", "Gamma"}, {"Alpha", "Beta", "Gamma", "Alpha", "Beta"}},
        {"one game", {"Alpha"}, {"Alpha", "Alpha", "Alpha"}},
        {"no game", {}, {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start screen holds a copy of the previous case's games, so each case needs a fresh
        // start.
        Restart();
        std::vector<CrossPromotionData> games;
        for (const std::string& name : c.games) games.push_back(Game("market://details?id=com.kestrova." + name, {{"en", name}}));
        OpenMenuWith(games);
        const size_t opened = openedUrls().size();
        for (size_t step = 0; step < c.shown.size(); ++step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(Shown(), c.shown[step]);
            // There is no wait after the last step, so the title just checked is still on show
            // when the button is tapped.
            if (step + 1 < c.shown.size()) world().StepSeconds(2.0);
        }
        // A tap opens the game on show, or nothing at all without one.
        TapObject(R().startCrossPromotionHolder.get());
        if (c.games.empty()) {
            EXPECT_EQ(openedUrls().size(), opened);
            EXPECT_FALSE(Rotation().currentIcon->texture()) << "the button keeps its look";
        } else {
            ASSERT_EQ(openedUrls().size(), opened + 1);
            // Each link ends in its game's title, so the label tells which link is due: the one
            // for Beta after the five steps of the first case.
            EXPECT_EQ(openedUrls().back(), "market://details?id=com.kestrova." + Shown());
        }
    }
}

TEST_F(CrossPromotionScreensTest, TheQuitRoadShowsTheGamesGridWhoseCellsOpenTheirGames) {
    // In English the third game has no title and the fourth has a plain http link. A hidden game
    // leaves its cell unused instead of moving later ones up, so the fourth game stays in the
    // fourth cell.
    OpenMenuWith({Game("market://details?id=com.kestrova.alpha", {{"en", "Alpha"}, {"fr", "Alphé"}}),
                  Game("https://kestrova.example/beta", {{"en", "Beta"}}),
                  Game("market://details?id=com.kestrova.gamma", {{"fr", "Gamma"}}),
                  Game("http://kestrova.example/delta", {{"en", "Delta"}})});
    OpenMapByStart();
    QuitRoadToTheGames();
    EXPECT_TRUE(Cell(0)->activeSelf());
    EXPECT_EQ(CellName(0), "Alpha");
    EXPECT_EQ(CellName(1), "Beta");
    EXPECT_FALSE(Cell(2)->activeSelf()) << "no title in the language nor in English";
    EXPECT_TRUE(Cell(3)->activeSelf());
    for (int i = 4; i < 8; ++i) EXPECT_FALSE(Cell(i)->activeSelf()) << "more cells than games";
    auto* icon = Cell(0)->Find("Look/Content/Frame/Icon")->GetComponent<engine::RawImage>();
    // The same texture object is expected, not just equal pixels.
    EXPECT_EQ(icon->texture(), CrossPromotion::Instance()->crossPromotionData[0].appIcon);

    TapObject(Cell(0));
    TapObject(Cell(1));
    ASSERT_EQ(openedUrls().size(), 2u);
    EXPECT_EQ(openedUrls()[0], "market://details?id=com.kestrova.alpha");
    EXPECT_EQ(openedUrls()[1], "https://kestrova.example/beta");
    TapObject(Cell(3));
    EXPECT_EQ(openedUrls().size(), 2u) << "a plain http link from the catalogue is not opened";
    EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "a promoted game's link is ignored"));

    // Drops the requests made on the way here, so the count and the last entry belong to the quit
    // button.
    plugin().ClearRequests();
    TapPath(R().crossPromotionPanel.get(), "AnimationHolder/Panel/QuitButton");
    ASSERT_EQ(plugin().CountOf("ShowExitInterstitial"), 1);
    EXPECT_EQ(plugin().requests().back().args, engine::PluginArgs{"5"});
    TapPath(R().crossPromotionPanel.get(), "AnimationHolder/Panel/CloseButton");
    world().StepSeconds(1.2);
    EXPECT_EQ(CurrentMenu(), "LevelSelect");

    // Again, and out by the back key this time.
    world().StepSeconds(0.5);
    QuitRoadToTheGames();
    world().PressKey(engine::KeyCode::Escape);
    world().Step();
    world().StepSeconds(1.2);
    EXPECT_EQ(CurrentMenu(), "LevelSelect");
    EXPECT_EQ(CurrentPopUp(), "") << "the back key on the panel does not ask to quit";
}

TEST_F(CrossPromotionScreensTest, ALanguageChangeRenamesTheGridAtOnceAndTheRotationAtItsNextChange) {
    // Gamma has no French title and so shows the fallback to English, while the other two names
    // visibly change.
    OpenMenuWith({Game("market://details?id=com.kestrova.alpha", {{"en", "Alpha"}, {"fr", "Alphé"}}),
                  Game("market://details?id=com.kestrova.beta", {{"en", "Beta"}, {"fr", "Bêta"}}),
                  Game("market://details?id=com.kestrova.gamma", {{"en", "Gamma"}})});
    ASSERT_EQ(Shown(), "Alpha");
    OpenMapByStart();
    QuitRoadToTheGames();
    // Kept to show later that a language change touches the names and not the pictures.
    const auto iconBefore = Cell(1)->Find("Look/Content/Frame/Icon")->GetComponent<engine::RawImage>()->texture();
    // The catalogue changes after the screens were made: they keep their own copy.
    auto& catalogue = CrossPromotion::Instance()->crossPromotionData;
    // If the screens read the catalogue again, the first cell would turn to Oméga and the old
    // games would be gone.
    catalogue.clear();
    catalogue.push_back(Game("market://details?id=com.kestrova.omega", {{"en", "Omega"}, {"fr", "Oméga"}}));

    // The player's change: the games panel closed, French picked on the settings' language screen.
    TapPath(R().crossPromotionPanel.get(), "AnimationHolder/Panel/CloseButton");
    world().StepSeconds(1.2);
    OpenLanguageScreen();
    Pick("fr");
    ASSERT_EQ(game::LanguageManager::selectedLanguage, "fr");
    EXPECT_EQ(CellName(0), "Alphé");
    EXPECT_EQ(CellName(1), "Bêta");
    EXPECT_EQ(CellName(2), "Gamma") << "English where the language has none";
    EXPECT_EQ(Cell(1)->Find("Look/Content/Frame/Icon")->GetComponent<engine::RawImage>()->texture(), iconBefore);
    // The rotation already holds the French names here, while its label still has the text set at
    // its last change.
    EXPECT_EQ(Rotation().appNames, (std::vector<std::string>{"Alphé", "Bêta", "Gamma"}));
    // Which game is up depends on the time spent on the way here, so all three are accepted.
    EXPECT_TRUE(Shown() == "Alpha" || Shown() == "Beta" || Shown() == "Gamma") << "the label follows at the next change";
    // Two seconds is the full interval of the rotation, so one change falls within it and brings a
    // name from the new list.
    world().StepSeconds(2.0);
    EXPECT_TRUE(Shown() == "Alphé" || Shown() == "Bêta" || Shown() == "Gamma") << Shown();
    // Back to the map, and the games panel again.
    TapObject(Manager().gameObject()->Find("LanguageSelect/AnimationHolder/Panel/BackButton"));
    world().StepSeconds(1.2);
    TapObject(Settings("CloseButton"));
    world().StepSeconds(1.2);
    QuitRoadToTheGames();
    EXPECT_EQ(CellName(0), "Alphé");
    // The first cell must still open the game it was made with, although the catalogue now holds
    // only Omega.
    TapPath(R().crossPromotionPanel.get(), "AnimationHolder/Panel/Games/Game1");
    ASSERT_FALSE(openedUrls().empty());
    EXPECT_EQ(openedUrls().back(), "market://details?id=com.kestrova.alpha") << "links stay with their games";
}

}  // namespace
