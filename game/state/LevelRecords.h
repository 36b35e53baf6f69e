#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The stored forms of a world's progress:
// - points and stars: one "points,stars" record per level, records joined by "#"
//   ("1850,3#0,0#0,-1"); stars -1 locked, 0 open without stars, 1 to 5 won;
// - object-count difficulties: one 0..2 per level joined by "," ("2,1,0,0").
//
// Reading is record by record so that one damaged record, or records left over from a world that
// once had more levels, costs that record only and never the rest of the player's progress.
class LevelRecords {
public:
    struct Record {
        int points = 0;
        int stars = -1;
        bool operator==(const Record&) const = default;
    };

    // What a read found, beside the records themselves; the caller logs it.
    struct ReadReport {
        int storedRecords = 0;                 // records in the text, readable or not
        std::vector<int> unreadableRecords;    // their level indices, replaced by first-start ones
        int ignoredRecords = 0;                // records beyond the world's level count
        bool clean() const { return unreadableRecords.empty() && ignoredRecords == 0; }
    };

    // The record a level starts with on an empty store: only the very first level of the game is
    // open.
    static Record FirstStartRecord(int world, int level);
    static std::vector<Record> FirstStartRecords(int world, int levelCount);

    // "points,stars" with exactly two whole numbers, points 0 or more and stars -1..5; none
    // otherwise.
    static std::optional<Record> ParseRecord(std::string_view text);

    // Reads at most levelCount records; a record that cannot be read becomes the level's first-start
    // record. The result holds min(stored, levelCount) records, so levels that the text does not
    // reach are left to the caller (an update added them).
    static std::vector<Record> ReadStarsPoints(std::string_view text, int world, int levelCount, ReadReport& report);

    // Levels added by an update after the stored ones: the first one opens when the level before
    // it has 3 stars or more, every further one starts locked.
    static void ExtendForAddedLevels(std::vector<Record>& records, int levelCount);

    static std::string FormatStarsPoints(const std::vector<Record>& records);
    static std::string FormatStarsPoints(const std::vector<int>& points, const std::vector<int>& stars);

    // Difficulties: exactly levelCount values; unreadable ones (not a whole number 0..2) read 0,
    // missing ones are 0, extra ones are dropped. `changed` tells whether the text needs rewriting.
    static std::vector<int> ReadDifficulties(std::string_view text, int levelCount, bool& changed);
    static std::string FormatDifficulties(const std::vector<int>& difficulties);
    static std::string FirstStartDifficulties(int levelCount);
};

}  // namespace game
