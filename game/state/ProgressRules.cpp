/*
 * Formats point totals and adds up stars from the progress tables, without changing any state.
 */
#include "game/state/ProgressRules.h"

#include <cstdio>

namespace game::rules {

std::string FormatPointsText(int points) {
    if (points < 1000) return std::to_string(points);
    if (points < 1000000) return std::to_string(points / 1000) + " 000";
    char thousands[8];
    // Zero padding keeps the middle group three digits wide: 2045000 gives "2 045 000".
    std::snprintf(thousands, sizeof thousands, "%03d", (points % 1000000) / 1000);
    return std::to_string(points / 1000000) + " " + thousands + " 000";
}

int TotalStars(const Progress& p) {
    int total = 0;
    for (size_t w = 0; w < p.stars.size(); ++w)
        for (size_t l = 0; l < p.stars[w].size(); ++l) {
            // A level without an entry in the type table counts as an ordinary one; the size
            // checks also keep a shorter table from being read past its end.
            const bool story = w < p.types.size() && l < p.types[w].size() && p.types[w][l] == kStoryLevelType;
            if (p.stars[w][l] >= 1 && !story) total += p.stars[w][l];
        }
    return total;
}

}  // namespace game::rules
