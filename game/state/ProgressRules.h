#pragma once

// The rules of the player's progress that the map and the play both show: one copy, below both.

#include <string>
#include <vector>

namespace game::rules {

// The level type of a story level in the progress tables (the same number as the story mode).
inline constexpr int kStoryLevelType = 10;

// Points as the game shows them: thousands apart by a space, three digits after each.
std::string FormatPointsText(int points);

// The progress tables the progress rules read: stars per level (-1 locked), level types, and the
// stars each world asks for.
struct Progress {
    const std::vector<std::vector<int>>& stars;
    const std::vector<std::vector<int>>& types;
    const std::vector<int>& worldRequirements;
};

// The stars of every level but story levels.
int TotalStars(const Progress& progress);

}  // namespace game::rules
