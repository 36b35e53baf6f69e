/*
 * Writes a far advanced player's progress into the store, restarts the game on it, and then taps
 * through the settings to check what a progress reset erases, what it keeps and how the map looks
 * afterwards. The reset changes the store at once, while the map is checked only after the
 * settings have been left, by each of three ways out. The expected strings and cards are built
 * from the level counts the game itself loaded, so the checks follow the content. A last test
 * covers the links to other screens and services.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/plugin/PluginArg.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Canvas.h"
#include "engine/ui/Button.h"
#include "game/menu/LevelInterface.h"
#include "game/menu/LevelSelectManager.h"
#include "game/menu/WorldInterface.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"
#include "game/state/MakerLinks.h"
#include "tests/game/menu/MapFixture.h"

namespace {

using G = game::GlobalVariables;
using L = game::LanguageManager;

// The settings' resets and links, tapped where a player taps them, on a player's store with
// progress in every world.
class SettingsResetTest : public menu_tests::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        // A first run tells the worlds' sizes; the player's progress is written for them.
        StartAtMainMenu();
        levels.clear();
        for (const auto& world : G::state.levels.levelTypes) levels.push_back(static_cast<int>(world.size()));
        ASSERT_GE(levels.size(), 2u);
        // Each level gets a record of two numbers, the second being its stars, joined by '#', and
        // a difficulty, joined by ','. Three levels in world 0 would give
        // "90000,5#90000,5#90000,5" and "2,2,2".
        for (size_t w = 0; w < levels.size(); ++w) {
            std::string records, difficulties;
            for (int l = 0; l < levels[w]; ++l) {
                records += std::string(l ? "#" : "") + (w == 0 ? "90000,5" : "2500,3");
                difficulties += std::string(l ? "," : "") + "2";
            }
            engine::PlayerPrefs::SetString("StarsPoints_World" + std::to_string(w), records);
            engine::PlayerPrefs::SetString("Difficulties_World" + std::to_string(w), difficulties);
        }
        engine::PlayerPrefs::SetString("CompletedXMLs", "scene_0001.xml");
        engine::PlayerPrefs::SetString("StoryLocations", "3");
        engine::PlayerPrefs::SetInt("LastPlayedStoryWorld", 0);
        // From here on come values the reset must leave alone. They are set to something
        // recognisable, such as 4321 coins and music off, so that a reset that wiped too much
        // would show.
        engine::PlayerPrefs::SetInt("Coins", 4321);
        engine::PlayerPrefs::SetInt("TutorialCompletedRegular", 1);
        engine::PlayerPrefs::SetInt("FirstStoryCompleted", 1);
        engine::PlayerPrefs::SetInt("AlreadyRated", 7);
        engine::PlayerPrefs::SetInt("MusicOn", 0);
        engine::PlayerPrefs::SetString("SelectedLanguage", "es");
        // The running game started before these values were written, so it is started again to
        // read them; the check on five stars below proves that it did.
        Restart();
        OpenMapByStart();
        ASSERT_EQ(CurrentMenu(), "LevelSelect");
        ASSERT_EQ(G::state.levels.levelStars[0][0], 5) << "the progress was read";
    }
    // The first wait lets the question come up before its Yes is tapped, the second lets it go
    // before the caller taps anything else. The settings are still open on return, so the caller
    // has to leave them to see the map.
    void ResetProgressByTaps() {
        TapObject(Settings("Resets/ResetProgressButton/Panel"));
        world().StepSeconds(1.2);
        ASSERT_EQ(CurrentPopUp(), "ResetProgress");
        TapObject(R().resetProgressPopup->Find("AnimationHolder/Body/YesButton"));
        world().StepSeconds(1.2);
    }
    bool CoinBarTakesTaps() { return Manager().gameObject()->Find("TopBar")->GetComponent<engine::Canvas>()->raycastEnabled(); }
    // Worlds and levels count from 0 here but are named from 1 in the scene: Level(0, 0) finds
    // "LevelsHolder1/Holder/Level1". World below goes by child index and needs no such shift.
    game::LevelInterface& Level(int w, int l) {
        return *R()
                    .levelsScrollRectsHolder->Find("LevelsHolder" + std::to_string(w + 1) + "/Holder/Level" + std::to_string(l + 1))
                    ->GetComponent<game::LevelInterface>();
    }
    game::WorldInterface& World(int w) { return *R().worldsScrollRectHolder->GetChild(w)->GetComponent<game::WorldInterface>(); }

    // The map as a new player's: one open level with nothing filled, every other card locked,
    // the totals at nought, and the worlds strip on the first world.
    void ExpectNewPlayersMap() {
        for (size_t w = 0; w < levels.size(); ++w) {
            SCOPED_TRACE("world " + std::to_string(w + 1));
            game::WorldInterface& card = World(static_cast<int>(w));
            EXPECT_EQ(card.unlockedElementsHolder->activeSelf(), w == 0);
            EXPECT_EQ(card.lockedElementsHolder->activeSelf(), w != 0);
            // Open and locked cards show their star totals in different texts, so each is checked
            // by the ones that belong to its state.
            if (w == 0) {
                EXPECT_EQ(card.collectedStarsNumberText->text(), "0");
                EXPECT_EQ(card.worldNumberText->text(), "1");
            } else {
                EXPECT_EQ(card.totalStarsCollected->text(), "0");
                EXPECT_EQ(card.worldLockedHeaderText->text(), L::texts.locked);
            }
            int shownModes = 0;
            // An icon counts as shown when its CoverImage is inactive, hence 0 for an active
            // cover.
            for (int k = 0; k < card.gameplayIconsHolder->childCount(); ++k)
                shownModes += card.gameplayIconsHolder->GetChild(k)->Find("CoverImage")->gameObject()->activeSelf() ? 0 : 1;
            EXPECT_EQ(shownModes, w == 0 ? 1 : 0) << "only the open level's mode shows";
            for (int l = 0; l < levels[w]; ++l) {
                SCOPED_TRACE("level " + std::to_string(l + 1));
                game::LevelInterface& face = Level(static_cast<int>(w), l);
                const bool open = w == 0 && l == 0;
                EXPECT_EQ(face.unlockedHolder->activeSelf(), open);
                EXPECT_EQ(face.lockedHolder->activeSelf(), !open);
                if (!open) continue;
                EXPECT_FALSE(face.unlockedHolder->Find("CompletedCard")->activeSelf());
                for (auto* star : {&face.star1FillImage, &face.star2FillImage, &face.star3FillImage, &face.star4FillImage,
                                   &face.star5FillImage})
                    EXPECT_EQ((*star)->fillAmount(), 0.0f);
                // A story level is let off showing the points to the next star; in another mode
                // the holder must be up.
                EXPECT_TRUE(face.pointsToNextStarHolder->activeSelf() || G::state.levels.levelTypes[0][0] == G::kStoryMode);
            }
        }
        const auto* strip = R().worldsScrollRectHolder->GetComponent<game::ScrollRectSnapController>();
        EXPECT_EQ(strip->currentElement, 0);
        EXPECT_TRUE(AtRest(*strip));
    }
    std::vector<int> levels;
};

TEST_F(SettingsResetTest, TheQuestionsYesResetsTheProgressKeepsTheRestAndTheMapIsANewPlayersOnClosing) {
    OpenSettings();
    ResetProgressByTaps();
    for (size_t w = 0; w < levels.size(); ++w) {
        // A star count of -1 stands for a locked level and 0 for an open one with no stars yet.
        // With three levels world 0 becomes "0,0#0,-1#0,-1" and any later world "0,-1#0,-1#0,-1",
        // which leaves one open level in the whole game.
        std::string records = w == 0 ? "0,0" : "0,-1", difficulties = "0";
        for (int l = 1; l < levels[w]; ++l) {
            records += "#0,-1";
            difficulties += ",0";
        }
        EXPECT_EQ(engine::PlayerPrefs::GetString("StarsPoints_World" + std::to_string(w)), records) << w;
        EXPECT_EQ(engine::PlayerPrefs::GetString("Difficulties_World" + std::to_string(w)), difficulties) << w;
    }
    EXPECT_EQ(engine::PlayerPrefs::GetString("CompletedXMLs"), "");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LastPlayedStoryWorld"), -1);
    // Kept.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 4321);
    EXPECT_EQ(R().coinsNumber->text(), "4321");
    for (const char* key : {"TutorialCompletedRegular", "FirstStoryCompleted"}) EXPECT_EQ(engine::PlayerPrefs::GetInt(key), 1) << key;
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AlreadyRated"), 7);
    // The default of -1 tells a stored 0 from a key that the reset had deleted.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MusicOn", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SelectedLanguage"), "es");
    EXPECT_FALSE(Settings("Resets/ResetProgressButton/Panel")->GetComponent<engine::Button>()->interactable()) << "once a visit";

    TapObject(Settings("CloseButton"));
    world().StepSeconds(1.5);
    EXPECT_EQ(CurrentMenu(), "LevelSelect");
    ExpectNewPlayersMap();
    // And the first level opens from the rebuilt map as a new player's would.
    EXPECT_EQ(Level(0, 0).levelUnlockedHeaderText->text(), *game::LevelSelectManager::ModeName(G::state.levels.levelTypes[0][0]));
}

// Each way out of the settings: the close button, the back key, the tutorial reset.
class SettingsExitTest : public SettingsResetTest, public ::testing::WithParamInterface<const char*> {
protected:
    void Leave() {
        // Held as a std::string so that == compares the text and not two pointers. A name other
        // than the first two falls through to the tutorial reset.
        const std::string exit = GetParam();
        if (exit == "close button")
            TapObject(Settings("CloseButton"));
        else if (exit == "back key")
            BackKey();
        else
            TapObject(Settings("Resets/ResetButton/Panel"));
    }
};

// Runs once for each exit. The progress is reset before leaving, so every way out has a rebuild to
// bring about, and the coin bar is tried with a real tap as well as by its raycast flag.
TEST_P(SettingsExitTest, GivesTheCoinBarItsTapsBackAndRunsThePendingRebuild) {
    OpenSettings();
    EXPECT_FALSE(CoinBarTakesTaps()) << "deaf while the settings are up";
    ResetProgressByTaps();
    Leave();
    world().StepSeconds(1.5);
    EXPECT_EQ(CurrentMenu(), "LevelSelect");
    EXPECT_TRUE(CoinBarTakesTaps());
    ExpectNewPlayersMap();
    TapObject(Manager().gameObject()->Find("TopBar/CoinCounter/PlusButton"));
    world().StepSeconds(1.2);
    EXPECT_EQ(CurrentPopUp(), "WatchVideo") << "the coin bar answers a tap";
}

INSTANTIATE_TEST_SUITE_P(Exits, SettingsExitTest, ::testing::Values("close button", "back key", "tutorial reset"));

TEST_F(SettingsResetTest, ThePrivacyMoreGamesAndQuitButtonsLeadWhereTheySay) {
    OpenSettings();
    TapObject(Settings("Links/PrivacyButton"));
    world().StepFrames(2);
    ASSERT_FALSE(openedUrls().empty());
    EXPECT_EQ(openedUrls().back(), game::MakerLinks::privacyPolicyUrl);

    // Earlier requests are dropped so that the count of one, and the last request's arguments, can
    // come only from the quit tap. That tap leaves the settings open, which the next one relies
    // on.
    plugin().ClearRequests();
    TapObject(Settings("Links/QuitButton"));
    world().StepFrames(2);
    ASSERT_EQ(plugin().CountOf("ShowExitInterstitial"), 1);
    EXPECT_EQ(plugin().requests().back().args, engine::PluginArgs{"5"}) << "the exit placement";

    TapObject(Settings("Resets/MoreGamesButton"));
    world().StepSeconds(1.2);
    EXPECT_EQ(CurrentMenu(), R().crossPromotionPanel->name());
    BackKey();
    world().StepSeconds(1.2);
    EXPECT_EQ(CurrentMenu(), "Settings") << "the games panel leads back where it was opened";
}

}  // namespace
