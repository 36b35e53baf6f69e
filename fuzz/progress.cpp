// The stored progress of a world: points and stars, and object-count difficulties.
#include "fuzz/FuzzSupport.h"
#include "game/state/LevelRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    if (size < 1) return 0;
    // The first byte picks the world's level count, as a configuration would.
    const int levels = data[0] % 40;
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    game::LevelRecords::ReadReport report;
    auto records = game::LevelRecords::ReadStarsPoints(text, data[0] % 3, levels, report);
    if (static_cast<int>(records.size()) > levels) __builtin_trap();
    game::LevelRecords::ExtendForAddedLevels(records, levels);
    (void)game::LevelRecords::FormatStarsPoints(records);
    bool changed = false;
    const auto difficulties = game::LevelRecords::ReadDifficulties(text, levels, changed);
    if (static_cast<int>(difficulties.size()) != levels) __builtin_trap();
    return 0;
}
