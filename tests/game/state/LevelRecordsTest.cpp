/*
 * Covers the text form of a world's progress: one "points,stars" record per level joined by "#",
 * and a separate comma list of difficulties. A star value of -1 marks a closed level and 0 an open
 * one without stars. Reading repairs what it can and tells the caller what it did, through a
 * report for the records and a flag for the difficulties. Records for added levels are not made by
 * the read; they need a separate call to ExtendForAddedLevels.
 */
#include <gtest/gtest.h>

#include "game/state/LevelRecords.h"

using game::LevelRecords;
using Record = LevelRecords::Record;

namespace {

TEST(LevelRecordsTest, RecordsRoundTripThroughTheirStoredText) {
    struct Case {
        std::vector<Record> records;
        const char* text;
    };
    const Case cases[] = {
        {{{1850, 3}, {0, 0}, {0, -1}}, "1850,3#0,0#0,-1"},
        {{{2400, 4}, {1300, 2}, {0, 0}}, "2400,4#1300,2#0,0"},
        {{{0, 0}}, "0,0"},
        {{{2147483647, 5}}, "2147483647,5"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LevelRecords::FormatStarsPoints(c.records), c.text);
        // An empty list does not survive the trip: reading "" counts as one damaged record, as the
        // damage cases below show.
        if (c.records.empty()) continue;
        LevelRecords::ReadReport report;
        EXPECT_EQ(LevelRecords::ReadStarsPoints(c.text, 1, static_cast<int>(c.records.size()), report), c.records);
        EXPECT_TRUE(report.clean());
    }
}

TEST(LevelRecordsTest, FirstStartOpensOnlyTheFirstLevelOfTheFirstWorld) {
    // The arguments are the world's index and its number of levels. World 0 starts as
    // "0,0#0,-1...", while every level of a later world starts closed.
    EXPECT_EQ(LevelRecords::FormatStarsPoints(LevelRecords::FirstStartRecords(0, 4)), "0,0#0,-1#0,-1#0,-1");
    EXPECT_EQ(LevelRecords::FormatStarsPoints(LevelRecords::FirstStartRecords(1, 4)), "0,-1#0,-1#0,-1#0,-1");
    EXPECT_EQ(LevelRecords::FormatStarsPoints(LevelRecords::FirstStartRecords(0, 1)), "0,0");
    EXPECT_EQ(LevelRecords::FirstStartDifficulties(3), "0,0,0");
}

TEST(LevelRecordsTest, DamagedRecordsCostOnlyThemselves) {
    struct Case {
        const char* text;
        int world;
        int levels;
        std::vector<Record> expected;
        std::vector<int> unreadable;
        int ignored;
    };
    // What replaces a damaged record depends on its place. "x,3" at the front of world 0 becomes
    // {0, 0}, because that level is open from the start; "-5,3" at the front of world 1 becomes
    // {0, -1}. The report lists the indexes of replaced records but only counts the surplus ones:
    // four stored records for two levels give 2.
    const Case cases[] = {
        // A damaged record in the middle: its neighbours survive, it becomes a first-start record.
        {"1200,3#garbage#900,4", 1, 3, {{1200, 3}, {0, -1}, {900, 4}}, {1}, 0},
        {"x,3#800,2", 0, 2, {{0, 0}, {800, 2}}, {0}, 0},
        {"1200,3#800", 1, 2, {{1200, 3}, {0, -1}}, {1}, 0},
        {"1200,3#800,2,7", 1, 2, {{1200, 3}, {0, -1}}, {1}, 0},
        {"1200,3#800,9", 1, 2, {{1200, 3}, {0, -1}}, {1}, 0},   // no such star state
        {"-5,3#800,2", 1, 2, {{0, -1}, {800, 2}}, {0}, 0},       // negative points
        {"1200, 3#800,2", 1, 2, {{0, -1}, {800, 2}}, {0}, 0},    // blanks are damage too
        {"", 0, 3, {{0, 0}}, {0}, 0},                            // an emptied key
        // More records than the world has levels now: the extra ones are left alone.
        {"1200,3#800,2#900,4#100,1", 2, 2, {{1200, 3}, {800, 2}}, {}, 2},
        // Fewer: only what is stored comes back; the caller extends.
        {"1200,3", 2, 3, {{1200, 3}}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LevelRecords::ReadReport report;
        EXPECT_EQ(LevelRecords::ReadStarsPoints(c.text, c.world, c.levels, report), c.expected);
        EXPECT_EQ(report.unreadableRecords, c.unreadable);
        EXPECT_EQ(report.ignoredRecords, c.ignored);
    }
}

TEST(LevelRecordsTest, AddedLevelsOpenOnlyAfterAThreeStarLevel) {
    struct Case {
        const char* stored;
        int levels;
        const char* extended;
    };
    // The first added level looks at the last stored one: 3 or 4 stars open it, while 2 or fewer,
    // as in the first case, do not. The next added level follows a record that has no stars yet,
    // so "900,4" extended by two gives "0,0" and then "0,-1".
    const Case cases[] = {
        {"1200,3#800,2#0,-1", 5, "1200,3#800,2#0,-1#0,-1#0,-1"},
        {"1200,3#800,2#900,4", 5, "1200,3#800,2#900,4#0,0#0,-1"},
        {"1200,3#800,2#900,3", 4, "1200,3#800,2#900,3#0,0"},
        {"0,0", 1, "0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LevelRecords::ReadReport report;
        auto records = LevelRecords::ReadStarsPoints(c.stored, 1, c.levels, report);
        // Extends the list in place, up to the number of levels, and leaves it alone when it is
        // already long enough.
        LevelRecords::ExtendForAddedLevels(records, c.levels);
        EXPECT_EQ(LevelRecords::FormatStarsPoints(records), c.extended);
    }
}

TEST(LevelRecordsTest, DifficultiesAlwaysComeBackOnePerLevel) {
    struct Case {
        const char* text;
        int levels;
        std::vector<int> expected;
        bool changed;
    };
    // The flag is set whenever the result differs from the stored text, whether by padding,
    // cutting or replacing. In "2,x,7,-1" only the 2 is kept; the unreadable entry and the two out
    // of range each become 0.
    const Case cases[] = {
        {"2,1,0,0", 4, {2, 1, 0, 0}, false},
        {"2,1,0", 5, {2, 1, 0, 0, 0}, true},    // an update added two levels
        {"2,1,0,0,1", 3, {2, 1, 0}, true},      // more than the world has
        {"2,x,7,-1", 4, {2, 0, 0, 0}, true},     // unreadable or out of range
        {"", 2, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for each case, so a true left by the previous one cannot hide a flag that was
        // never set.
        bool changed = false;
        EXPECT_EQ(LevelRecords::ReadDifficulties(c.text, c.levels, changed), c.expected);
        EXPECT_EQ(changed, c.changed);
    }
    EXPECT_EQ(LevelRecords::FormatDifficulties({2, 1, 0, 0}), "2,1,0,0");
}

}  // namespace
