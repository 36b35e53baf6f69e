/*
 * Feeds XML text to LevelConfiguration::Parse, which gives either a complete configuration or
 * nothing plus a reason. ConfigurationXml builds a valid document from a list of worlds, each with
 * its level strings and its star requirement, and the tests vary that text. A level string has
 * five fields separated by "#": game mode, location, story script, star difficulty and flip. One
 * test also changes the process-wide locale and has to put it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "game/state/LevelConfiguration.h"
#include "tests/game/state/ConfigurationFixture.h"

using game::LevelConfiguration;
using state_tests::ConfigurationXml;
using state_tests::WorldLayout;

namespace {

TEST(LevelConfigurationTest, ReadsEverySettingAndTheWorlds) {
    // The second level, "10#2#scene_0001.xml#1#1", reads as mode 10 at location 2 with one story
    // script, star difficulty 1 and flip 1. The empty third field of the first level means it has
    // no story.
    const auto c = LevelConfiguration::Parse(
        ConfigurationXml({{{"0#1##0#0", "10#2#scene_0001.xml#1#1", "7#5!7#scene_0002.xml!scene_0003.xml#4#0"}, 0},
                          {{"9#3##2#1"}, 35}}));
    ASSERT_TRUE(c);
    // The tables are indexed from 0 while their IDs count from 1, so starValues[0] belongs to ID
    // "1".
    EXPECT_EQ(c->starValues[0], (std::array<int, 5>{500, 1200, 2000, 5000, 9000}));
    EXPECT_EQ(c->starValues[4], (std::array<int, 5>{2500, 4200, 5700, 17000, 32000}));
    EXPECT_EQ(c->basicPointsValue, 250);
    EXPECT_EQ(c->numberOfOfferedObjectsForSearching, 5);
    EXPECT_EQ(c->numberOfOfferedObjectsForSearching2, 4);
    EXPECT_EQ(c->numberOfOfferedObjectsForSearching3, 3);
    EXPECT_FLOAT_EQ(c->hintCountDownTime, 12.5f);
    EXPECT_FLOAT_EQ(c->timeAttackModeTime, 60.25f);
    EXPECT_EQ(c->hintCost, 50);
    EXPECT_EQ(c->maxBonusMultiplier, 5);
    EXPECT_EQ(c->bonusTime, 6);
    EXPECT_EQ(c->coinsForWatchedVideo, 20);
    EXPECT_EQ(c->coinsForFacebookPageLike, 100);
    EXPECT_EQ(c->mainCharacterName, "Mira");
    EXPECT_EQ(c->fillStarPrices, (std::array<int, 5>{50, 80, 120, 180, 250}));
    EXPECT_EQ(c->hiddenObjectsByDifficulty, (std::array<int, 3>{8, 11, 14}));
    EXPECT_EQ(c->startCoins, 200);

    ASSERT_EQ(c->worlds.size(), 2u);
    EXPECT_EQ(c->worlds[1].starsRequirement, 35);
    const auto& levels = c->worlds[0].levels;
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1].gameMode, 10);
    EXPECT_EQ(levels[1].location, 2);
    EXPECT_EQ(levels[1].story, "scene_0001.xml");
    EXPECT_EQ(levels[1].starDifficulty, 1);
    EXPECT_EQ(levels[1].flip, 1);
    EXPECT_FALSE(levels[1].isBranchPoint());
    // A branch point keeps its whole location field and has location 0.
    EXPECT_TRUE(levels[2].isBranchPoint());
    EXPECT_EQ(levels[2].location, 0);
    EXPECT_EQ(levels[2].locationField, "5!7");
    // The scripts stay joined by "!" like the locations, two of each here; a branch with unequal
    // numbers is refused.
    EXPECT_EQ(levels[2].story, "scene_0002.xml!scene_0003.xml");
}

TEST(LevelConfigurationTest, StarTablesTakeOnlyExactIdsAndTheLaterOneWins) {
    // An unknown ID such as "6", or " 1" with its blank, is passed over without failing the file,
    // so table 1 keeps its 500. The second row for ID "2" replaces the values read before it.
    const std::string extra = R"(  <level ID="6" star1="1" star2="2" star3="3" star4="4" star5="5"/>
  <level ID=" 1" star1="1" star2="2" star3="3" star4="4" star5="5"/>
  <level ID="2" star1="10" star2="20" star3="30" star4="40" star5="50"/>
)";
    const auto c = LevelConfiguration::Parse(ConfigurationXml({{{"0#1##0#0"}, 0}}, extra));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->starValues[0], (std::array<int, 5>{500, 1200, 2000, 5000, 9000}));
    EXPECT_EQ(c->starValues[1], (std::array<int, 5>{10, 20, 30, 40, 50}));
}

TEST(LevelConfigurationTest, ExtraHiddenObjectCountsAreIgnored) {
    std::string xml = ConfigurationXml({{{"0#1##0#0"}, 0}});
    // The 7 is the length of "8,11,14". If the fixture's text changes, find() returns npos and
    // replace() throws, so the test cannot pass on an unmodified document.
    xml.replace(xml.find("8,11,14"), 7, "8,10,12,14");
    const auto c = LevelConfiguration::Parse(xml);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->hiddenObjectsByDifficulty, (std::array<int, 3>{8, 10, 12}));
}

TEST(LevelConfigurationTest, StartCoinsMayBeMissing) {
    // The last argument leaves the start coins out. Unlike a missing <hintcost>, this does not
    // make the parse fail.
    const auto c = LevelConfiguration::Parse(ConfigurationXml({{{"0#1##0#0"}, 0}}, "", false));
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->startCoins);
}

// The numbers of a decimal-comma language, for the C++ side of the locale.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The grouping string holds sizes as byte values: "\3" is the number three, not the digit, and
    // means groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST(LevelConfigurationTest, DecimalsDoNotDependOnTheDevicesLocale) {
    // A reader bound to the locale would take "12.5" as 12 (or fail) on a German or French device.
    const std::string savedC = std::setlocale(LC_ALL, nullptr) ? std::setlocale(LC_ALL, nullptr) : "C";
    // Takes the first of these locales that is installed. If there is none, the C locale stays as
    // it was and only the C++ side is tested.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    // The locale takes ownership of the facet, so nothing here deletes it.
    const std::locale savedGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const auto c = LevelConfiguration::Parse(ConfigurationXml({{{"0#1##0#0"}, 0}}));
    std::locale::global(savedGlobal);
    // The C locale is restored last, because making a named C++ locale global also sets the C one.
    std::setlocale(LC_ALL, savedC.c_str());
    // Checked only after both locales are back: a failed ASSERT returns at once and would leave
    // the comma locale to the tests that follow.
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->hintCountDownTime, 12.5f);
    EXPECT_FLOAT_EQ(c->timeAttackModeTime, 60.25f);
}

TEST(LevelConfigurationTest, ABrokenFileGivesTheReasonAndNoConfiguration) {
    struct Case {
        const char* what;
        std::string xml;
        const char* reason;
    };
    // Works on its own copy, so every case differs from the good document in one place.
    auto replaced = [](std::string xml, const std::string& from, const std::string& to) {
        xml.replace(xml.find(from), from.size(), to);
        return xml;
    };
    const std::string good = ConfigurationXml({{{"0#1##0#0", "1#2##1#0"}, 0}});
    // "1###1#0" still has five fields and fails on its empty location, whereas "1#2##1" has only
    // four. "10#2!3#scene_0002.xml#1#0" names two locations but one script. "12,5" must be an
    // error, not a silent 12.
    const Case cases[] = {
        {"not XML", "<levelstarspoints>", "not XML"},
        {"another root", "<config/>", "not <levelstarspoints>"},
        {"missing setting", replaced(good, "<hintcost value=\"50\"/>", ""), "missing <hintcost>"},
        {"decimal comma", replaced(good, "12.5", "12,5"), "hintbuttonanimationtime"},
        {"word for a number", replaced(good, "value=\"250\"", "value=\"many\""), "basicpoints"},
        {"level without ID", replaced(good, "ID=\"3\"", "IX=\"3\""), "has no ID"},
        {"four fields", replaced(good, "1#2##1#0", "1#2##1"), "five fields"},
        {"mode 11", replaced(good, "1#2##1#0", "11#2##1#0"), "game mode"},
        {"star difficulty 5", replaced(good, "1#2##1#0", "1#2##5#0"), "star difficulty"},
        {"no location", replaced(good, "1#2##1#0", "1###1#0"), "location"},
        {"branch with one script", replaced(good, "1#2##1#0", "10#2!3#scene_0002.xml#1#0"), "one script per location"},
        {"two counts", replaced(good, "8,11,14", "8,11"), "three counts"},
        {"no worlds", replaced(good, "<world types=\"0#1##0#0,1#2##1#0\" starsrequirement=\"0\"/>", ""), "no <world>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(LevelConfiguration::Parse(c.xml, &error));
        // Only a fragment of the message is compared, enough to show that the intended check
        // refused the file and not an earlier one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
