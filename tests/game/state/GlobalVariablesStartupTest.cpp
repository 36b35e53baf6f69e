/*
 * Checks how a game start turns the stored keys and the world configuration into
 * GlobalVariables::state, and what the saving operations write back. A test puts keys into
 * engine::PlayerPrefs or writes a configuration, calls Start(), then compares the static state
 * with the stored text. That order matters, because Start() is the moment at which both sources
 * are read. The store outlives a Start(), so tests with several starts build on earlier keys,
 * while table tests that need a first start per row call DeleteAll() at the top of the loop.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "game/state/GlobalVariables.h"
#include "game/story/StoryManager.h"
#include "tests/game/state/StateFixture.h"

using game::GlobalVariables;
using state_tests::ConfigurationXml;
using state_tests::PlainLevels;
using state_tests::StateFixture;

namespace {

using GV = GlobalVariables;

class GlobalVariablesStartupTest : public StateFixture {};

TEST_F(GlobalVariablesStartupTest, FirstStartOnAnEmptyStoreCreatesEveryKey) {
    // Three worlds of four levels with star requirements 0, 35 and 80. The record lengths, the
    // level lists and worldRequirements checked below all follow from these numbers.
    WriteConfiguration(ConfigurationXml({{PlainLevels(4), 0}, {PlainLevels(4), 35}, {PlainLevels(4), 80}}));
    Start();

    for (const char* key : {"AlreadyRated", "SecondEnter", "Rate1", "Rate2", "Rate3", "AlreadyLiked"}) {
        SCOPED_TRACE(key);
        // Presence is checked apart from the value, so that an absent key cannot pass for a stored
        // 0.
        EXPECT_TRUE(Has(key));
        EXPECT_EQ(Int(key), 0);
    }
    EXPECT_EQ(Int("NotificationsOn"), 1);
    EXPECT_TRUE(GV::state.settings.notificationsOn);
    for (const char* key : {"StoryLocations", "ChoiceXmls", "Conditions", "CompletedXMLs"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Has(key));
        EXPECT_EQ(Text(key), "");
    }
    // In memory, -1 stands for no story level played yet. The key itself stays absent after a
    // first start, unlike the list keys above, which are created with empty text.
    EXPECT_EQ(GV::state.story.lastPlayedStoryWorld, -1);
    EXPECT_EQ(GV::state.story.lastPlayedStoryLevel, -1);
    EXPECT_FALSE(Has("LastPlayedStoryWorld"));
    for (int mode = 0; mode < 10; ++mode) EXPECT_FALSE(*GV::TutorialFlag(mode)) << mode;
    EXPECT_FALSE(GV::state.story.firstStoryCompleted);
    EXPECT_TRUE(GV::state.story.storyLocations.empty());
    EXPECT_TRUE(GV::state.story.completedStoryXMLs.empty());

    // A world is stored as one "points,stars" record per level, joined by '#'. Stars of -1 mark a
    // locked level and 0 an open one without stars, so a new game has just the first level of
    // world 0 open.
    EXPECT_EQ(Text("StarsPoints_World0"), "0,0#0,-1#0,-1#0,-1");
    EXPECT_EQ(Text("StarsPoints_World1"), "0,-1#0,-1#0,-1#0,-1");
    EXPECT_EQ(Text("StarsPoints_World2"), "0,-1#0,-1#0,-1#0,-1");
    for (const char* key : {"Difficulties_World0", "Difficulties_World1", "Difficulties_World2"})
        EXPECT_EQ(Text(key), "0,0,0,0") << key;
    EXPECT_EQ(Int("Coins"), 200);
    EXPECT_EQ(GV::state.progress.coins, 200);
    // With no stars earned, the 35 that world 1 asks for are not reached, so no world is opened
    // and the flag beside the text stays false.
    EXPECT_EQ(GV::state.flow.worldLevelUnlock, "");
    EXPECT_FALSE(GV::state.flow.playWorldUnlockedOnStart);
    EXPECT_EQ(GV::state.levels.totalPlayerStars, 0);
    EXPECT_EQ(GV::state.levels.levelStars, (std::vector<std::vector<int>>{{0, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}));
    EXPECT_EQ(GV::state.levels.worldRequirements, (std::vector<int>{0, 35, 80}));

    // The run's fields, the configuration values and the platform facts until answers arrive.
    EXPECT_EQ(GV::state.selection.assetBundleToDownloadIndex, -1);
    EXPECT_EQ(GV::state.selection.sceneToLoad, "");
    EXPECT_EQ(GV::state.platform.applicationID, "com.kestrova.seekscape");
    EXPECT_EQ(GV::state.configuration.starValuesLevel3, (std::array<int, 5>{1500, 3000, 5000, 11000, 19000}));
    EXPECT_EQ(GV::state.configuration.hiddenObjectsByDifficulty, (std::array<int, 3>{8, 11, 14}));
    EXPECT_FLOAT_EQ(GV::state.configuration.hintCountDownTime, 12.5f);
    EXPECT_EQ(GV::state.configuration.mainCharacterName, "Mira");
    EXPECT_FALSE(GV::state.platform.isAmazon);
    EXPECT_EQ(GV::state.platform.gameVersionCode, 0);
    EXPECT_EQ(GV::state.platform.nativeAdPlacementID, "11111111");
    EXPECT_EQ(GV::state.platform.adMobAppId, "");
    EXPECT_TRUE(GV::state.platform.isInternetAvailable);
    // The static handle has to point at the component that lives in the engine, not at a leftover
    // from an earlier start.
    EXPECT_EQ(GV::globalVariables.get(), world().engine().FindFirst<GlobalVariables>());
    EXPECT_TRUE(app().keepScreenAwake());
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(GV::state.configuration.configurationError, "");
}

TEST_F(GlobalVariablesStartupTest, TheServicesSurviveASceneLoad) {
    Start();
    world().AddScene("MainMenu", [](engine::Scene&) {});
    world().LoadScene("MainMenu");
    // The frame step lets the requested scene load happen. Without it the lookups below would
    // still search the scene that Start() built and prove nothing.
    world().Step();
    EXPECT_NE(world().engine().Find("GlobalVariables"), nullptr);
    EXPECT_NE(world().engine().Find("LanguageManager"), nullptr);
    EXPECT_NE(world().engine().Find("KestrovaCMS"), nullptr);
    EXPECT_TRUE(GV::globalVariables);
}

// SecondEnter goes from 0 to 7 at the second start and keeps that value at the third. Rate1 is not
// touched by a start: it stays 0 until the test itself stores 17, and the third start must leave
// that 17 alone.
TEST_F(GlobalVariablesStartupTest, PromptKeysAcrossTheFirstThreeStarts) {
    struct Run {
        int secondEnter;
        int rate1;
    };
    // Between the second and third start the menu showed the first rating prompt.
    const Run runs[] = {{0, 0}, {7, 0}, {7, 17}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        Start();
        EXPECT_EQ(Int("SecondEnter"), runs[i].secondEnter);
        EXPECT_EQ(Int("Rate1"), runs[i].rate1);
        EXPECT_EQ(Int("AlreadyRated"), 0);
        // Written after the checks of the second pass, so it first shows in the third row of the
        // table.
        if (i == 1) engine::PlayerPrefs::SetInt("Rate1", 17);
    }
}

TEST_F(GlobalVariablesStartupTest, AStartWritesOnlyWhatIsMissing) {
    Start();
    // saveCount() keeps running across starts, so the figure for each later start is found by
    // subtracting those before it.
    const int savesOfTheFirstStart = prefs().saveCount();
    // Each of these values differs from what a first start would store (1, 0 and 200), so a key
    // that a later start overwrote would show up below.
    engine::PlayerPrefs::SetInt("NotificationsOn", 0);
    engine::PlayerPrefs::SetInt("AlreadyLiked", 7);
    engine::PlayerPrefs::SetInt("Coins", 0);
    Start();  // "SecondEnter" is the only first-run key a second start writes
    const int savesOfTheSecondStart = prefs().saveCount() - savesOfTheFirstStart;
    Start();
    const int savesOfTheThirdStart = prefs().saveCount() - savesOfTheFirstStart - savesOfTheSecondStart;
    EXPECT_FALSE(GV::state.settings.notificationsOn);
    EXPECT_EQ(Int("NotificationsOn"), 0);
    EXPECT_EQ(Int("AlreadyLiked"), 7);
    EXPECT_EQ(GV::state.progress.coins, 0);  // a stored 0 is the player's, not a reason to pay the start coins again
    // Besides these, every start stores the language it loaded.
    EXPECT_EQ(savesOfTheSecondStart, 2);
    EXPECT_EQ(savesOfTheThirdStart, 1);
}

// The 75 coins in the store take precedence over the configuration, and the log must hold nothing
// about start coins, since a player who already has a coin entry does not need them.
TEST_F(GlobalVariablesStartupTest, StoredCoinsWinAndStartCoinsAreNotNeeded) {
    WriteConfiguration(ConfigurationXml({{PlainLevels(2), 0}}, "", false));
    engine::PlayerPrefs::SetInt("Coins", 75);
    Start();
    EXPECT_EQ(GV::state.progress.coins, 75);
    EXPECT_FALSE(world().LogContains("start coins"));
}

// When the configuration has more levels than a world has records, start-up appends the missing
// ones and leaves the old ones as they are. An added level gets "0,-1", except that the first
// added one gets "0,0" when the last stored level has already earned stars, so that the player can
// go on.
TEST_F(GlobalVariablesStartupTest, AnUpdateExtendsTheStoredWorlds) {
    struct Case {
        const char* stored;
        const char* difficulties;
        const char* extended;
        const char* difficultiesAfter;
    };
    // World 1 has five levels in each case. In the first, the last stored record is "0,-1", so
    // both new levels are locked. In the second it is "900,4", so level 3 is opened with "0,0" and
    // level 4 is locked. The third already has five records and comes back unchanged. Difficulties
    // are filled up with 0.
    const Case cases[] = {
        {"1200,3#800,2#0,-1", "2,1,0", "1200,3#800,2#0,-1#0,-1#0,-1", "2,1,0,0,0"},
        {"1200,3#800,2#900,4", "2,2,1", "1200,3#800,2#900,4#0,0#0,-1", "2,2,1,0,0"},
        {"1200,3#800,2#900,4#500,1#0,0", "2,2,1,1,0", "1200,3#800,2#900,4#500,1#0,0", "2,2,1,1,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::DeleteAll();
        WriteConfiguration(ConfigurationXml({{PlainLevels(3), 0}, {PlainLevels(5), 0}}));
        // World 0 has exactly as many records as levels, so the extension concerns world 1 alone.
        engine::PlayerPrefs::SetString("StarsPoints_World0", "1000,3#1000,3#1000,3");
        engine::PlayerPrefs::SetString("Difficulties_World0", "0,0,0");
        engine::PlayerPrefs::SetString("StarsPoints_World1", c.stored);
        engine::PlayerPrefs::SetString("Difficulties_World1", c.difficulties);
        Start();
        EXPECT_EQ(Text("StarsPoints_World1"), c.extended);
        EXPECT_EQ(Text("Difficulties_World1"), c.difficultiesAfter);
        // The lists in memory must be as long as the configured world, not as long as the record
        // that was stored.
        EXPECT_EQ(GV::state.levels.levelStars[1].size(), 5u);
        EXPECT_EQ(GV::state.levels.levelPoints[1].size(), 5u);
    }
}

// Start-up adds up the stars and compares the sum with the requirement of the first locked world.
// If it is met, the first level of that world goes from -1 to 0, and worldLevelUnlock names the
// world and its level.
TEST_F(GlobalVariablesStartupTest, TheWorldOpenedAtStartUp) {
    struct Case {
        const char* what;
        std::vector<const char*> stored;  // per world
        std::vector<int> requirements;
        const char* unlock;
        std::vector<int> firstLevels;  // star state of each world's first level afterwards
    };
    // World 2's requirement decides in the first cases; each world has as many levels as records.
    const char* fiveStars = "5000,5#5000,5#5000,5#5000,5";
    const char* locked = "0,-1#0,-1#0,-1#0,-1";
    // Two worlds of four levels with 5 stars each give 40. Against 35 this opens world 2, while
    // world 3 stays locked although it needs just 10. Against 50 nothing opens, because the search
    // does not go on to world 3. The third case has 4 + 4 = 8 stars for a requirement of 8, so
    // equality is enough. In the last case the second world is already open and is not announced
    // again.
    const Case cases[] = {
        {"S = 40 opens world 2", {fiveStars, fiveStars, locked, locked}, {0, 0, 35, 10}, "2_1#0_1", {5, 5, 0, -1}},
        {"S below world 2's need, world 3's met", {fiveStars, fiveStars, locked, locked}, {0, 0, 50, 10}, "",
         {5, 5, -1, -1}},
        {"exactly enough", {"3000,4#3000,4", "0,-1#0,-1"}, {0, 8}, "1_1#0_1", {4, 0}},
        {"nothing locked", {"3000,4#3000,4", "0,0#0,-1"}, {0, 8}, "", {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        std::vector<state_tests::WorldLayout> worlds;
        for (size_t w = 0; w < c.stored.size(); ++w) {
            const std::string stored = c.stored[w];
            // Three '#' separate four records, so the world gets four levels. Equal counts keep
            // the extension of short records out of this test.
            const int levels = 1 + static_cast<int>(std::count(stored.begin(), stored.end(), '#'));
            worlds.push_back({PlainLevels(levels), c.requirements[w]});
            engine::PlayerPrefs::SetString("StarsPoints_World" + std::to_string(w), c.stored[w]);
        }
        WriteConfiguration(ConfigurationXml(worlds));
        Start();
        EXPECT_EQ(GV::state.flow.worldLevelUnlock, c.unlock);
        // The flag and the text must agree: the flag is set exactly when a world is named.
        EXPECT_EQ(GV::state.flow.playWorldUnlockedOnStart, std::string(c.unlock) != "");
        for (size_t w = 0; w < c.firstLevels.size(); ++w)
            EXPECT_EQ(GV::state.levels.levelStars[w][0], c.firstLevels[w]) << "world " << w;
        // The opened world is stored at once.
        if (std::string(c.unlock) != "") {
            // The first character of the text is the world's index, which works for the
            // single-digit indexes used here. The stored record must begin with "0,0#", an opened
            // first level followed by further levels.
            EXPECT_EQ(Text(("StarsPoints_World" + std::string(1, c.unlock[0])).c_str()).substr(0, 4), "0,0#");
        }
    }
}

TEST_F(GlobalVariablesStartupTest, AWorldOpenedAtFirstStartWhenItNeedsNoStars) {
    // Worlds 1 and 2 both ask for 0 stars, so a search that opened every world within reach would
    // open the two of them at once.
    WriteConfiguration(ConfigurationXml({{PlainLevels(4), 0}, {PlainLevels(4), 0}, {PlainLevels(4), 0}}));
    Start();
    // A first start counts no stars, but a requirement of 0 is met by none.
    EXPECT_EQ(GV::state.flow.worldLevelUnlock, "1_1#0_1");
    EXPECT_EQ(Text("StarsPoints_World1"), "0,0#0,-1#0,-1#0,-1");
    EXPECT_EQ(GV::state.levels.levelStars[2][0], -1);  // only the first locked world is looked at
}

TEST_F(GlobalVariablesStartupTest, StoryLevelsAndUnearnedStarsNeverCount) {
    // The fields of a level are split at '#': the first is its type, the second its location, the
    // third the story script and the last the flip flag. "2#1##0#1" is therefore type 2 at
    // location 1, without a script and flipped.
    WriteConfiguration(ConfigurationXml(
        {{{"0#1##0#0", "10#2#scene_0001.xml#0#0", "1#3##0#0", "2#1##0#1"}, 0}, {PlainLevels(2), 9}}));
    // Of these records just the first adds stars. The second belongs to a level of type 10, a
    // story, so its 5 are left out. The third has points but 0 stars, and the -1 of the locked
    // fourth must not be subtracted. The total is 4, where counting the story would give 9 and
    // open world 1.
    engine::PlayerPrefs::SetString("StarsPoints_World0", "3000,4#9000,5#100,0#0,-1");
    engine::PlayerPrefs::SetString("StarsPoints_World1", "0,-1#0,-1");
    Start();
    EXPECT_EQ(GV::state.levels.totalPlayerStars, 4);
    EXPECT_EQ(GV::state.flow.worldLevelUnlock, "");  // 4 stars are not the 9 world 1 needs; the story's 5 do not count
    EXPECT_EQ(GV::state.levels.levelTypes[0], (std::vector<int>{0, 10, 1, 2}));
    EXPECT_EQ(GV::state.levels.levelFlipes[0], (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(GV::state.levels.storyLevelXmls[0][1], "scene_0001.xml");
}

TEST_F(GlobalVariablesStartupTest, ABranchPointHasLocationZeroAndListsItsLocations) {
    WriteConfiguration(ConfigurationXml(
        {{{"0#1##0#0", "10#5!7#scene_0002.xml!scene_0003.xml#0#0", "10#5#scene_0004.xml#0#0"}, 0},
         {{"10#2!3!4#a.xml!b.xml!c.xml#0#0"}, 10}}));
    Start();
    // A level with a single location keeps its number, as the 1 and the 5 show. "5!7" names two,
    // so the number becomes 0 and the unsplit text goes into possibleStoryLocationsFromXml, in the
    // order of the levels.
    EXPECT_EQ(GV::state.levels.levelLocations[0], (std::vector<int>{1, 0, 5}));
    EXPECT_EQ(GV::state.levels.levelLocations[1], (std::vector<int>{0}));
    EXPECT_EQ(GV::state.story.possibleStoryLocationsFromXml, (std::vector<std::string>{"5!7", "2!3!4"}));
    // A second start in the same process would not double the list: the start-up empties it.
    Start();
    EXPECT_EQ(GV::state.story.possibleStoryLocationsFromXml.size(), 2u);
}

// Locations and scripts are parallel lists in which equal positions belong together. At start-up
// both are cut to the shorter length, with a warning, so that no location is left without its
// script.
TEST_F(GlobalVariablesStartupTest, TheStoryStateComesBackFromTheStore) {
    struct Case {
        const char* what;
        const char* locations;
        const char* scripts;
        const char* conditions;
        const char* completed;
        std::vector<std::string> expectedLocations, expectedScripts, expectedConditions, expectedCompleted;
        bool warns;
    };
    // "4,5,6" with one script keeps just the pair of "4" and "scene_0002.xml". Empty locations
    // give two empty lists without a warning, even though a script is stored. Empty text also
    // reads differently by key: no conditions at all, but a completed list holding one empty
    // string.
    const Case cases[] = {
        {"empty locations hide whatever the scripts say", "", "scene_0002.xml", "", "", {}, {}, {}, {""}, false},
        {"two and two", "4,5", "scene_0002.xml,scene_0003.xml", "metMira,sawLight", "scene_0001.xml",
         {"4", "5"}, {"scene_0002.xml", "scene_0003.xml"}, {"metMira", "sawLight"}, {"scene_0001.xml"}, false},
        {"more locations than scripts", "4,5,6", "scene_0002.xml", "", "a,b", {"4"}, {"scene_0002.xml"}, {}, {"a", "b"},
         true},
        {"more scripts than locations", "4", "scene_0002.xml,scene_0003.xml", "", "", {"4"}, {"scene_0002.xml"}, {},
         {""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No DeleteAll() is needed here, because each pass overwrites every story key that it
        // checks.
        engine::PlayerPrefs::SetString("StoryLocations", c.locations);
        engine::PlayerPrefs::SetString("ChoiceXmls", c.scripts);
        engine::PlayerPrefs::SetString("Conditions", c.conditions);
        engine::PlayerPrefs::SetString("CompletedXMLs", c.completed);
        engine::PlayerPrefs::SetInt("LastPlayedStoryWorld", 1);
        engine::PlayerPrefs::SetInt("LastPlayedStoryLevel", 4);
        Start();
        EXPECT_EQ(GV::state.story.storyLocations, c.expectedLocations);
        EXPECT_EQ(GV::state.story.choiceXmlNames, c.expectedScripts);
        EXPECT_EQ(GV::state.story.listOfConditions, c.expectedConditions);
        EXPECT_EQ(GV::state.story.completedStoryXMLs, c.expectedCompleted);
        EXPECT_EQ(GV::state.story.lastPlayedStoryWorld, 1);
        EXPECT_EQ(GV::state.story.lastPlayedStoryLevel, 4);
        EXPECT_EQ(world().LogContains(engine::LogLevel::Warning, "Stored story choices do not match"), c.warns);
    }
}

// A tutorial counts as completed as soon as its key exists, whatever number it holds. Storing 0
// shows this, since a test of the value would read it as not done.
TEST_F(GlobalVariablesStartupTest, AnyTutorialKeyCountsAsCompleted) {
    for (int mode = 0; mode < 10; ++mode) {
        SCOPED_TRACE(mode);
        engine::PlayerPrefs::DeleteAll();
        engine::PlayerPrefs::SetInt(GV::TutorialKey(mode), 0);
        Start();
        // Exactly one of the ten flags may be set, which also proves that each mode has a key of
        // its own.
        for (int other = 0; other < 10; ++other) EXPECT_EQ(*GV::TutorialFlag(other), other == mode) << other;
    }
    EXPECT_EQ(GV::TutorialKey(0), "TutorialCompletedRegular");
    EXPECT_EQ(GV::TutorialKey(9), "TutorialCompletedMemoryGame");
    // Modes run from 0 to 9. Outside that range the key is empty and the flag pointer is null, so
    // callers must check the pointer before they follow it.
    EXPECT_EQ(GV::TutorialKey(10), "");
    EXPECT_EQ(GV::TutorialFlag(-1), nullptr);
    engine::PlayerPrefs::SetInt("FirstStoryCompleted", 1);
    Start();
    EXPECT_TRUE(GV::state.story.firstStoryCompleted);
}

// Records are matched to levels by position. One that cannot be read becomes 0 points and -1 stars
// in its own place, so the records after it stay with their levels, and records beyond the
// configured levels are ignored.
TEST_F(GlobalVariablesStartupTest, DamagedProgressNeverStopsTheStartOrLosesReadableRecords) {
    WriteConfiguration(ConfigurationXml({{PlainLevels(3), 0}, {PlainLevels(2), 10}}));
    engine::PlayerPrefs::SetString("StarsPoints_World0", "2500,4#??#1800,3#4000,5#100,1");  // two levels too many
    engine::PlayerPrefs::SetString("Difficulties_World0", "2,x,1");
    engine::PlayerPrefs::SetString("StarsPoints_World1", "0,-1#0,-1");
    Start();
    EXPECT_EQ(GV::state.levels.levelPoints[0], (std::vector<int>{2500, 0, 1800}));
    EXPECT_EQ(GV::state.levels.levelStars[0], (std::vector<int>{4, -1, 3}));
    // The unreadable "x" turns into 0 in its place, and the 2 and the 1 on either side stay with
    // their levels.
    EXPECT_EQ(Text("Difficulties_World0"), "2,0,1");
    // The sum is 4 + 3 = 7. With the two surplus records it would be 7 + 5 + 1 = 13, enough for
    // the 10 that world 1 needs.
    EXPECT_EQ(GV::state.levels.totalPlayerStars, 7);
    EXPECT_EQ(GV::state.flow.worldLevelUnlock, "");  // 7 readable stars, 10 needed: the ignored records do not count
    EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "level(s) 1 cannot be read"));
    EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "2 record(s) more than its 3 levels"));
    // The start goes on to its end.
    EXPECT_EQ(plugin().CountOf("isNetworkAvailable"), 1);
    // Nothing is rewritten until the game saves for real, and then the readable records stay.
    EXPECT_EQ(Text("StarsPoints_World0"), "2500,4#??#1800,3#4000,5#100,1");
    // Saving writes the lists in memory, so the unreadable record is replaced by "0,-1" and the
    // two surplus records are gone from the store for good.
    GV::SaveLevelPointsAndStarsToPrefs();
    EXPECT_EQ(Text("StarsPoints_World0"), "2500,4#0,-1#1800,3");
}

TEST_F(GlobalVariablesStartupTest, AMissingConfigurationIsReportedAndTheStoredProgressKept) {
    RemoveAsset("WorldLevelStarsPoints.xml");
    engine::PlayerPrefs::SetString("StarsPoints_World0", "2500,4#0,0");
    engine::PlayerPrefs::SetInt("Coins", 40);
    // Announced before Start(), because the error is raised during it.
    ExpectError("WorldLevelStarsPoints cannot be read");
    Start();
    EXPECT_NE(GV::state.configuration.configurationError.find("the game cannot start"), std::string::npos);
    // Without a configuration no worlds are known, so the level lists stay empty. The stored
    // records must survive this, since rewriting them from empty lists would wipe the player's
    // progress.
    EXPECT_TRUE(GV::state.levels.levelStars.empty());
    EXPECT_EQ(Text("StarsPoints_World0"), "2500,4#0,0");
    EXPECT_FALSE(Has("Difficulties_World0"));
    EXPECT_EQ(GV::state.progress.coins, 40);
    // The rest of the start-up still runs, with its requests in their order.
    EXPECT_EQ(Int("NotificationsOn"), 1);
    // The comparison covers the order as well as the names, so a request that is added, dropped or
    // moved makes it fail.
    EXPECT_EQ(plugin().methods(), (std::vector<std::string>{"SetApkVersionCodeNative", "GetNativePlacementID",
                                                            "CheckAndroidStore", "SetAdMobAppId",
                                                            "isNetworkAvailable"}));
}

// The sizes noted in the table are the screen diagonal in pixels divided by the density: 1536 by
// 2048 gives 2560, and 2560 / 264 is about 9.70 inches. The rows place the limit somewhere between
// 4.59 and 7.08 without fixing it exactly.
TEST_F(GlobalVariablesStartupTest, TheTabletRule) {
    struct Case {
        int width, height;
        float dpi;
        bool tablet;
    };
    // The odd densities need care because plain arithmetic misleads: dividing by 0 gives infinity,
    // which exceeds any limit, and NaN fails every ordered comparison. All of them must come out
    // as not a tablet.
    const Case cases[] = {
        {1080, 1920, 480, false},  // about 4.59 inches
        {1536, 2048, 264, true},   // about 9.70
        {1200, 1920, 320, true},   // about 7.08
        {720, 1280, 320, false},
        {1080, 1920, 0, false},    // unknown density
        {1080, 1920, -160, false},
        {1080, 1920, std::numeric_limits<float>::quiet_NaN(), false},
        {1080, 1920, std::numeric_limits<float>::infinity(), false},
        {0, 0, 264, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "@" + std::to_string(c.dpi));
        EXPECT_EQ(GV::IsTabletScreen(c.width, c.height, c.dpi), c.tablet);
    }
}

TEST_F(GlobalVariablesStartupTest, TheStartUpMeasuresTheScreenItRunsOn) {
    Start();
    EXPECT_FALSE(GV::state.platform.isTablet);  // the headless screen reports no density
    // Ends the fixture's own run before a second world is built by hand with a different screen.
    Stop();
    auto world = std::make_unique<testing_support::TestWorld>();
    // The same 9.70 inch screen as in the table, turned to landscape. The size has to be set
    // before the step that makes it known, and that step has to come before Build().
    world->input().SetScreen(2048, 1536, 264);
    world->Step();  // the screen is known from the first frame's input on
    // Static state outlives a world, so it is reset to keep values of the first start out of the
    // second.
    game::StateServices::ResetStatics();
    world->Build([](engine::Scene& scene) { game::StateServices::AddBlackboard(scene); });
    EXPECT_TRUE(GV::state.platform.isTablet);
}

TEST_F(GlobalVariablesStartupTest, TheSavingOperationsWriteTheStoredFormats) {
    Start();
    // Worlds of different length, three levels and one, show that each record follows its own
    // list. 0 and -1 stars must both be written as they are, because they tell open from locked.
    GV::state.levels.levelPoints = {{2400, 1300, 0}, {0}};
    GV::state.levels.levelStars = {{4, 2, 0}, {-1}};
    GV::SaveLevelPointsAndStarsToPrefs();
    EXPECT_EQ(Text("StarsPoints_World0"), "2400,4#1300,2#0,0");
    EXPECT_EQ(Text("StarsPoints_World1"), "0,-1");

    // Empty lists must be saved as empty text, so that choices saved earlier do not stay in the
    // store.
    GV::state.story.storyLocations = {};
    GV::state.story.choiceXmlNames = {};
    GV::SaveStoryLocationsAndXmls();
    EXPECT_EQ(Text("StoryLocations"), "");
    EXPECT_EQ(Text("ChoiceXmls"), "");
    GV::state.story.storyLocations = {"5", "7"};
    GV::state.story.choiceXmlNames = {"scene_0002.xml", "scene_0004.xml"};
    GV::SaveStoryLocationsAndXmls();
    EXPECT_EQ(Text("StoryLocations"), "5,7");
    EXPECT_EQ(Text("ChoiceXmls"), "scene_0002.xml,scene_0004.xml");
    // Lists of equal length, empty ones included, must save without a warning. The check stands
    // before the mismatches because those do log one.
    EXPECT_FALSE(world().LogContains(engine::LogLevel::Warning, "branch lists differ"));
    // Lists of different lengths keep their pairs, and the log says what was left out.
    struct Mismatch {
        std::vector<std::string> locations, scripts;
        const char* savedLocations;
        const char* savedScripts;
    };
    // The shorter list sets the length: three locations with one script save "5" and its script,
    // and one location with two scripts saves the same pair. Without locations both keys become
    // empty, although a script was given.
    const Mismatch mismatches[] = {{{"5", "7", "9"}, {"scene_0002.xml"}, "5", "scene_0002.xml"},
                                   {{"5"}, {"scene_0002.xml", "scene_0004.xml"}, "5", "scene_0002.xml"},
                                   {{}, {"scene_0002.xml"}, "", ""}};
    for (const Mismatch& m : mismatches) {
        // Cleared on each pass, so that a warning from the row before cannot satisfy the check.
        world().ClearLog();
        GV::state.story.storyLocations = m.locations;
        GV::state.story.choiceXmlNames = m.scripts;
        GV::SaveStoryLocationsAndXmls();
        EXPECT_EQ(Text("StoryLocations"), m.savedLocations);
        EXPECT_EQ(Text("ChoiceXmls"), m.savedScripts);
        EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "branch lists differ")) << m.savedLocations;
    }

    // Commas separate the entries, while '!' stays inside an entry that names several scripts. A
    // script name must not contain a comma, or reading it back would split it in two.
    GV::state.story.completedStoryXMLs = {"scene_0001.xml", "scene_0002.xml!scene_0003.xml"};
    GV::SaveCompletedStoryXMLs();
    EXPECT_EQ(Text("CompletedXMLs"), "scene_0001.xml,scene_0002.xml!scene_0003.xml");
}

TEST_F(GlobalVariablesStartupTest, SavingTheConditionsTakesTheStorysWorkingList) {
    engine::PlayerPrefs::SetString("Conditions", "metAlex,openedDoor");
    Start();
    ASSERT_EQ(GV::state.story.listOfConditions, (std::vector<std::string>{"metAlex", "openedDoor"}));
    // The story player has to be added after Start(), in the scene that is active then, because
    // that is where SaveConditions() finds its working list.
    auto* story = world().engine().activeScene()->CreateObject("StoryCanvas")->AddComponent<game::StoryManager>();
    // An empty working list is a valid result and clears the saved conditions, unlike a missing
    // story player, which leaves them alone.
    story->listOfTemporaryConditions = {};
    GV::SaveConditions();
    EXPECT_TRUE(GV::state.story.listOfConditions.empty());
    EXPECT_EQ(Text("Conditions"), "");
    // The working list replaces the saved one as a whole, and its order is kept in the text.
    story->listOfTemporaryConditions = {"metAlex", "foundKey", "lostMap"};
    GV::SaveConditions();
    EXPECT_EQ(GV::state.story.listOfConditions, story->listOfTemporaryConditions);
    EXPECT_EQ(Text("Conditions"), "metAlex,foundKey,lostMap");
}

// With no StoryManager present there is no list to take over, so both the memory and the store
// keep "metAlex" and a warning is logged.
TEST_F(GlobalVariablesStartupTest, SavingTheConditionsWithoutAStoryKeepsTheSavedOnes) {
    engine::PlayerPrefs::SetString("Conditions", "metAlex");
    Start();
    GV::SaveConditions();
    EXPECT_EQ(GV::state.story.listOfConditions, std::vector<std::string>{"metAlex"});
    EXPECT_EQ(Text("Conditions"), "metAlex");
    EXPECT_TRUE(world().LogContains(engine::LogLevel::Warning, "No story player"));
}

}  // namespace
