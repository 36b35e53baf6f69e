/*
 * Checks the two resets of the level select manager: one returns stars, points, difficulties and
 * story state to a first start's, the other deletes the tutorial keys. The fixture writes a
 * configuration and a player's progress to the preferences before Start loads them into the global
 * state, then adds the manager to a bare object. Both copies are compared afterwards, the stored
 * text and the global state, because a reset that changed one alone would leave them at odds. A
 * parameterised suite repeats the progress reset for other world sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menu/LevelSelectManager.h"
#include "game/state/GlobalVariables.h"
#include "tests/game/state/StateFixture.h"

using game::GlobalVariables;
using game::LevelSelectManager;
using state_tests::ConfigurationXml;
using state_tests::PlainLevels;
using state_tests::StateFixture;

namespace {

using GV = GlobalVariables;

// The resets on the manager alone, without the menu: the settings' buttons that reach them are
// tapped in the settings tests.
class LevelSelectManagerResetTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        WriteConfiguration(ConfigurationXml({{PlainLevels(3), 0}, {PlainLevels(2), 8}}));
        // A record is points, then stars, with "#" between levels: "2500,4" is 2500 points and 4
        // stars. The record counts match the worlds of three and two levels configured above.
        engine::PlayerPrefs::SetString("StarsPoints_World0", "2500,4#3000,5#1800,3");
        engine::PlayerPrefs::SetString("Difficulties_World0", "2,2,1");
        engine::PlayerPrefs::SetString("StarsPoints_World1", "1200,3#0,0");
        engine::PlayerPrefs::SetString("StoryLocations", "5");
        engine::PlayerPrefs::SetString("ChoiceXmls", "scene_0003.xml");
        engine::PlayerPrefs::SetString("Conditions", "metAlex");
        engine::PlayerPrefs::SetString("CompletedXMLs", "scene_0001.xml,scene_0002.xml");
        engine::PlayerPrefs::SetInt("LastPlayedStoryWorld", 1);
        engine::PlayerPrefs::SetInt("LastPlayedStoryLevel", 0);
        engine::PlayerPrefs::SetInt("Coins", 321);
        engine::PlayerPrefs::SetInt("TutorialCompletedRegular", 1);
        engine::PlayerPrefs::SetInt("TutorialCompletedMosaicGame", 1);
        Start();
        menu = world().engine().activeScene()->CreateObject("LevelSelectManager")->AddComponent<LevelSelectManager>();
        // Set away from zero after loading, so the reset of the selection can be seen.
        GV::state.selection.selectedWorld = 1;
        GV::state.selection.selectedLevel = 1;
    }
    LevelSelectManager* menu = nullptr;
};

TEST_F(LevelSelectManagerResetTest, ResettingProgressReturnsEveryWorldToItsFirstStart) {
    const int saves = prefs().saveCount();
    menu->ResetProgress();
    // The whole reset is written in a single save, not one per world or key.
    EXPECT_EQ(prefs().saveCount(), saves + 1);
    // Stars of 0 mean open and -1 locked, so only the first level of the first world stays open.
    EXPECT_EQ(Text("StarsPoints_World0"), "0,0#0,-1#0,-1");
    EXPECT_EQ(Text("StarsPoints_World1"), "0,-1#0,-1");
    EXPECT_EQ(Text("Difficulties_World0"), "0,0,0");
    EXPECT_EQ(Text("Difficulties_World1"), "0,0");
    // The tables in memory must follow at once, without a reload.
    EXPECT_EQ(GV::state.levels.levelStars, (std::vector<std::vector<int>>{{0, -1, -1}, {-1, -1}}));
    EXPECT_EQ(GV::state.levels.levelPoints, (std::vector<std::vector<int>>{{0, 0, 0}, {0, 0}}));
    for (const char* key : {"StoryLocations", "ChoiceXmls", "Conditions", "CompletedXMLs"}) EXPECT_EQ(Text(key), "") << key;
    EXPECT_TRUE(GV::state.story.storyLocations.empty() && GV::state.story.choiceXmlNames.empty() && GV::state.story.listOfConditions.empty() &&
                GV::state.story.completedStoryXMLs.empty());
    // -1 means no story level played yet; 0 would name a real world or level.
    EXPECT_EQ(GV::state.story.lastPlayedStoryWorld, -1);
    EXPECT_EQ(Int("LastPlayedStoryLevel"), -1);
    EXPECT_EQ(GV::state.selection.selectedWorld, 0);
    EXPECT_EQ(GV::state.selection.selectedLevel, 0);
    // What the reset leaves alone.
    EXPECT_EQ(Int("Coins"), 321);
    EXPECT_TRUE(Has("TutorialCompletedRegular"));
    // And a start after it reads the reset store like a first start's.
    Start();
    EXPECT_EQ(GV::state.levels.levelStars, (std::vector<std::vector<int>>{{0, -1, -1}, {-1, -1}}));
    // Loading the reset store gives a list with one empty entry, where the reset itself left the
    // list empty. A size above zero therefore doesn't prove that a story was completed.
    EXPECT_EQ(GV::state.story.completedStoryXMLs, std::vector<std::string>{""});
}

TEST_F(LevelSelectManagerResetTest, ResettingTheTutorialsDeletesTheirKeysAndSavesAtOnce) {
    // Confirms that the tutorials from SetUp were loaded; otherwise the false result after the
    // reset would prove nothing.
    EXPECT_TRUE(menu->CheckIfAtLeastOneTutorialIsPlayed());
    EXPECT_TRUE(GV::state.tutorials.tutorialCompletedMosaicGame);
    // Forgets requests from the start-up, so the single one expected below belongs to the reset.
    plugin().ClearRequests();
    const int saves = prefs().saveCount();
    menu->ResetAllTutorials();
    EXPECT_EQ(prefs().saveCount(), saves + 1);
    for (int mode = 0; mode < 10; ++mode) {
        // The key itself must be gone; a stored 0 would not be enough.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(GV::TutorialKey(mode))) << mode;
        EXPECT_FALSE(*GV::TutorialFlag(mode)) << mode;
    }
    EXPECT_FALSE(menu->CheckIfAtLeastOneTutorialIsPlayed());
    ASSERT_EQ(plugin().requests().size(), 1u);
    EXPECT_EQ(plugin().requests()[0].method, "FlurryEventEmpty");
    EXPECT_EQ(plugin().requests()[0].args, engine::PluginArgs{"TutorialsResetButtonClicked"});
}

}  // namespace

namespace {

// The reset's keys for worlds of different sizes: one record per level, "#" between records
// and none after the last, the first level of the first world alone open.
class ResetKeysBySizeTest : public StateFixture, public ::testing::WithParamInterface<std::vector<int>> {};

// For the sizes {1, 4} the first world gets "0,0" and the second "0,-1#0,-1#0,-1#0,-1", with
// difficulties "0" and "0,0,0,0".
TEST_P(ResetKeysBySizeTest, EachWorldGetsOneRecordAndOneDifficultyPerLevel) {
    std::vector<state_tests::WorldLayout> worlds;
    for (size_t w = 0; w < GetParam().size(); ++w) worlds.push_back({PlainLevels(GetParam()[w]), static_cast<int>(w) * 5});
    WriteConfiguration(ConfigurationXml(worlds));
    Start();
    auto* menu = world().engine().activeScene()->CreateObject("LevelSelectManager")->AddComponent<LevelSelectManager>();
    menu->ResetProgress();
    for (size_t w = 0; w < GetParam().size(); ++w) {
        std::string records, difficulties;
        for (int l = 0; l < GetParam()[w]; ++l) {
            // The separator goes in front of each record but the first, which leaves none at the
            // end.
            records += std::string(l ? "#" : "") + (w == 0 && l == 0 ? "0,0" : "0,-1");
            difficulties += std::string(l ? "," : "") + "0";
        }
        EXPECT_EQ(Text(("StarsPoints_World" + std::to_string(w)).c_str()), records) << w;
        EXPECT_EQ(Text(("Difficulties_World" + std::to_string(w)).c_str()), difficulties) << w;
    }
    EXPECT_TRUE(menu->progresRestarted) << "the map is rebuilt when the settings close";
}

// The sizes cover a single level, where no separator appears at all, and worlds that grow or
// shrink from one to the next, so a level count carried over from another world would show.
INSTANTIATE_TEST_SUITE_P(Sizes, ResetKeysBySizeTest,
                         ::testing::Values(std::vector<int>{1}, std::vector<int>{1, 4}, std::vector<int>{5, 1, 2}));

}  // namespace
