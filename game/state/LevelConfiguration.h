#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/TuningValues.h"

namespace game {

// The built-in configuration "WorldLevelStarsPoints" as the game reads it: star thresholds,
// tuning values, prices, rewards and the worlds' level lists. Reading is all or nothing, so a
// broken file never leaves half a configuration (or half-written progress keys) behind.
//
// Format: root <levelstarspoints>; each setting is the first direct child of its name.
//   <level ID="1".."5" star1=".." .. star5=".."/>   star threshold tables (other IDs skipped,
//                                                   a later ID wins)
//   <basicpoints value=".."/> and the other whole-number settings
//   <hintbuttonanimationtime value="12.5"/>, <timeattacktime value="60"/>  decimals, read with
//                                                   "." whatever the device's locale
//   <maincharactername>Name</maincharactername>
//   <fillstarcoins star1=".." .. star5=".."/>
//   <hiddenobjectnumberbydifficulty value="8,11,14"/>  (values after the third ignored)
//   <startcoinsnumber value=".."/>                    needed only for a first start
//   <world types="mode#location#story#starDifficulty#flip,..." starsrequirement=".."/>
// A location field with "!" is a story branch point: several locations, one per script of the
// story field, which lists as many scripts joined by "!".
class LevelConfiguration : public TuningValues {
public:
    static constexpr int kStarTables = 5;
    static constexpr int kStarsPerTable = 5;
    static constexpr int kHighestGameMode = 10;
    static constexpr int kStoryMode = 10;

    struct Level {
        int gameMode = 0;
        int location = 0;            // 0 at a branch point
        std::string locationField;   // as written, "5" or "5!7"
        std::string story;           // "" for a level without a story
        int starDifficulty = 0;      // picks starValues[starDifficulty]
        int flip = 0;                // 1: the picture is mirrored left to right
        bool isBranchPoint() const { return locationField.find('!') != std::string::npos; }
    };

    struct World {
        std::vector<Level> levels;
        int starsRequirement = 0;
    };

    std::array<std::array<int, kStarsPerTable>, kStarTables> starValues{};
    std::optional<int> startCoins;  // a missing or unreadable value matters only on a first start
    std::vector<World> worlds;

    // None, with the reason in `error`, when the text is not a configuration the game can run on.
    static std::optional<LevelConfiguration> Parse(std::string_view xml, std::string* error = nullptr);
    // Reads one level record "mode#location#story#starDifficulty#flip".
    static std::optional<Level> ParseLevel(std::string_view record, std::string* error = nullptr);
};

}  // namespace game
