/*
 * Converts a world's points, stars and difficulties between vectors and their stored text. Reading
 * goes through ParseRecord one record at a time, and an unreadable record is replaced by its
 * first-start value so that the ones after it keep their level index. ReadStarsPoints returns no
 * more records than the text holds, so a caller that needs one per level runs ExtendForAddedLevels
 * on the result. The functions keep no state between calls; what a read found goes out through its
 * reference parameter.
 */
#include "game/state/LevelRecords.h"

#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"

namespace game {

namespace {

constexpr int kLowestStarState = -1;
constexpr int kHighestStarState = 5;
constexpr int kHighestDifficulty = 2;
constexpr int kStarsThatOpenTheNextLevel = 3;

}  // namespace

LevelRecords::Record LevelRecords::FirstStartRecord(int world, int level) {
    return Record{0, world == 0 && level == 0 ? 0 : -1};
}

std::vector<LevelRecords::Record> LevelRecords::FirstStartRecords(int world, int levelCount) {
    std::vector<Record> records;
    for (int level = 0; level < levelCount; ++level) records.push_back(FirstStartRecord(world, level));
    return records;
}

std::optional<LevelRecords::Record> LevelRecords::ParseRecord(std::string_view text) {
    const auto parts = engine::Split(text, ',');
    if (parts.size() != 2) return std::nullopt;
    const auto points = engine::ParseInt(parts[0]);
    const auto stars = engine::ParseInt(parts[1]);
    if (!points || !stars) return std::nullopt;
    if (*points < 0 || *stars < kLowestStarState || *stars > kHighestStarState) return std::nullopt;
    return Record{*points, *stars};
}

// With levelCount 2 and the text "1850,3#x#0,0", level 0 reads as 1850 points and 3 stars, "x" is
// reported as unreadable index 1 and replaced, and the third record raises ignoredRecords to 1.
std::vector<LevelRecords::Record> LevelRecords::ReadStarsPoints(std::string_view text, int world, int levelCount,
                                                                ReadReport& report) {
    // Cleared first, so that a report reused for several worlds doesn't add up their counts.
    report = ReadReport{};
    const auto parts = engine::Split(text, '#');
    report.storedRecords = static_cast<int>(parts.size());
    std::vector<Record> records;
    for (int level = 0; level < static_cast<int>(parts.size()); ++level) {
        if (level >= levelCount) {
            ++report.ignoredRecords;
            continue;
        }
        if (auto record = ParseRecord(parts[static_cast<size_t>(level)])) {
            records.push_back(*record);
        } else {
            report.unreadableRecords.push_back(level);
            records.push_back(FirstStartRecord(world, level));
        }
    }
    return records;
}

void LevelRecords::ExtendForAddedLevels(std::vector<Record>& records, int levelCount) {
    while (static_cast<int>(records.size()) < levelCount) {
        // Looks at the last record before each push, so an added level becomes the "previous" one
        // for the next. After a last level with 4 stars, two added levels get 0 and then -1,
        // because 0 stars is below the threshold.
        const bool previousEarnedIt = !records.empty() && records.back().stars >= kStarsThatOpenTheNextLevel;
        records.push_back(Record{0, previousEarnedIt ? 0 : -1});
    }
}

std::string LevelRecords::FormatStarsPoints(const std::vector<Record>& records) {
    std::string text;
    for (size_t i = 0; i < records.size(); ++i) {
        if (i) text += '#';
        text += engine::FormatInt(records[i].points);
        text += ',';
        text += engine::FormatInt(records[i].stars);
    }
    return text;
}

std::string LevelRecords::FormatStarsPoints(const std::vector<int>& points, const std::vector<int>& stars) {
    // One record per points entry, as the tables always have equal lengths; a missing star state
    // would be a broken table, written as locked rather than read past the end.
    std::vector<Record> records;
    for (size_t i = 0; i < points.size(); ++i) records.push_back(Record{points[i], i < stars.size() ? stars[i] : -1});
    return FormatStarsPoints(records);
}

std::vector<int> LevelRecords::ReadDifficulties(std::string_view text, int levelCount, bool& changed) {
    const auto parts = engine::Split(text, ',');
    // A wrong count is caught here, which is why the loop needn't flag missing entries. For "2,7"
    // and levelCount 3 the result is 2, 0, 0 with changed true.
    changed = static_cast<int>(parts.size()) != levelCount;
    std::vector<int> difficulties;
    for (int level = 0; level < levelCount; ++level) {
        int value = 0;
        if (level < static_cast<int>(parts.size())) {
            const auto parsed = engine::ParseInt(parts[static_cast<size_t>(level)]);
            if (parsed && *parsed >= 0 && *parsed <= kHighestDifficulty)
                value = *parsed;
            else
                changed = true;
        }
        difficulties.push_back(value);
    }
    return difficulties;
}

std::string LevelRecords::FormatDifficulties(const std::vector<int>& difficulties) {
    std::vector<std::string> parts;
    for (int d : difficulties) parts.push_back(engine::FormatInt(d));
    return engine::Join(parts, ",");
}

std::string LevelRecords::FirstStartDifficulties(int levelCount) {
    // A negative count is raised to 0 before the cast, as size_t would turn it into a huge length.
    return FormatDifficulties(std::vector<int>(static_cast<size_t>(levelCount > 0 ? levelCount : 0), 0));
}

}  // namespace game
