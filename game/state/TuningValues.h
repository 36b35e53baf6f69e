#pragma once

#include <array>
#include <string>

namespace game {

// The tuning values of the built-in configuration as one block: read from the file into
// LevelConfiguration and handed whole to the game state's configuration, so the two can never
// list them apart.
struct TuningValues {
    int basicPointsValue = 0;
    int numberOfOfferedObjectsForSearching = 0;
    int numberOfOfferedObjectsForSearching2 = 0;
    int numberOfOfferedObjectsForSearching3 = 0;
    float hintCountDownTime = 0;
    float timeAttackModeTime = 0;
    int hintCost = 0;
    int maxBonusMultiplier = 0;
    int bonusTime = 0;
    int coinsForWatchedVideo = 0;
    int coinsForFacebookPageLike = 0;
    std::string mainCharacterName;
    std::array<int, 5> fillStarPrices{};
    std::array<int, 3> hiddenObjectsByDifficulty{};
};

}  // namespace game
