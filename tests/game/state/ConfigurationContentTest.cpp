// The built-in configuration as a player meets it: enough worlds and modes, stories in between
// with one branch, pictures that exist, star thresholds that good play reaches, worlds that open
// after a fair amount of play, and coins that keep their worth.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/resources/Resources.h"
#include "engine/text/Strings.h"
#include "game/state/LevelConfiguration.h"

using game::LevelConfiguration;

namespace {

constexpr int kStory = 10;
constexpr int kTimeAttack = 1;
constexpr int kFindTheDifference = 7;
constexpr int kMosaic = 8;
constexpr int kMemory = 9;
constexpr int kBuiltInLocations = 3;
constexpr int kLocations = 12;

// What a good player does: finds in quick runs of six, so the bonus multiplier climbs 1, 2, 3, ...
// up to its maximum and starts again after each run (a slow look or a miss closes the window).
constexpr int kRunLength = 6;
// A good player's pace in Time attack, and the part of its clock that the level's curtain eats.
constexpr float kSecondsPerFind = 4.5f;
constexpr float kCurtainSeconds = 2.9f;

class ConfigurationContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::ResetRoot();  // the game's own assets
        const auto text = engine::Resources::LoadText("WorldLevelStarsPoints");
        ASSERT_TRUE(text);
        std::string error;
        auto parsed = LevelConfiguration::Parse(*text, &error);
        ASSERT_TRUE(parsed) << error;
        c = std::move(*parsed);
    }

    // Points of a search of `finds` objects at the good player's rhythm (the bonus rules of a find).
    int SearchScore(int finds) const {
        int score = 0;
        for (int i = 0; i < finds; ++i) score += c.basicPointsValue * std::min(1 + i % kRunLength, c.maxBonusMultiplier);
        return score;
    }
    int SearchCoins(int finds) const {
        int coins = 0;
        for (int i = 0; i < finds; ++i) coins += i % kRunLength == 0 ? 1 : 2;
        return coins;
    }
    // A good play's points at an object-count difficulty (0 on a level's first play, 2 from its
    // third on), by the mode's own scoring.
    int GoodPlay(int mode, int difficulty) const {
        const size_t d = static_cast<size_t>(difficulty);
        switch (mode) {
            case kFindTheDifference: return SearchScore(std::array<int, 3>{4, 6, 8}[d]);
            case kMemory: return std::array<int, 3>{5, 8, 12}[d] * c.basicPointsValue * 3;
            case kMosaic: return std::array<int, 3>{7, 10, 13}[d] * c.basicPointsValue * 3;
            case kTimeAttack: {
                const int inTime = static_cast<int>((c.timeAttackModeTime - kCurtainSeconds) / kSecondsPerFind);
                return SearchScore(std::min(c.hiddenObjectsByDifficulty[d], inTime));
            }
            default: return SearchScore(c.hiddenObjectsByDifficulty[d]);
        }
    }

    std::vector<const LevelConfiguration::Level*> AllLevels() const {
        std::vector<const LevelConfiguration::Level*> all;
        for (const auto& w : c.worlds)
            for (const auto& l : w.levels) all.push_back(&l);
        return all;
    }

    LevelConfiguration c;
};

TEST_F(ConfigurationContentTest, FourWorldsOfTwelveLevelsWithEveryModeSeveralTimes) {
    ASSERT_GE(c.worlds.size(), 4u);
    std::map<int, int> modes;
    for (size_t w = 0; w < c.worlds.size(); ++w) {
        EXPECT_EQ(c.worlds[w].levels.size(), 12u) << "world " << w;
        for (const auto& level : c.worlds[w].levels) ++modes[level.gameMode];
    }
    for (int mode = 0; mode <= 9; ++mode) EXPECT_GE(modes[mode], 3) << "mode " << mode;
    // The first level is the one the Start button plays on a first run, with the Classic tutorial.
    EXPECT_EQ(c.worlds[0].levels[0].gameMode, 0);
}

TEST_F(ConfigurationContentTest, StoriesComeBetweenTheSearchesWithOneBranch) {
    // "scene_" and four digits, as a story's "NextScene" action names the script it chooses.
    auto isScriptName = [](const std::string& name) {
        if (name.size() != 14 || name.rfind("scene_", 0) != 0 || name.substr(10) != ".xml") return false;
        return std::all_of(name.begin() + 6, name.begin() + 10, [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    int stories = 0, branches = 0;
    bool storyBeforeBranch = false;
    std::set<std::string> scripts;
    for (size_t w = 0; w < c.worlds.size(); ++w) {
        const auto& levels = c.worlds[w].levels;
        for (size_t l = 0; l < levels.size(); ++l) {
            const auto& level = levels[l];
            SCOPED_TRACE("world " + std::to_string(w) + " level " + std::to_string(l));
            EXPECT_EQ(level.gameMode == kStory, !level.story.empty());
            if (level.gameMode != kStory) continue;
            ++stories;
            EXPECT_TRUE(l > 0 && l + 1 < levels.size()) << "a story sits between two searches";
            for (const auto& script : engine::Split(level.story, '!')) {
                EXPECT_TRUE(isScriptName(script)) << script;
                EXPECT_TRUE(scripts.insert(script).second) << script << " is used twice";
            }
            if (level.isBranchPoint()) {
                ++branches;
                EXPECT_TRUE(storyBeforeBranch) << "a story must choose the branch before it is reached";
                EXPECT_EQ(engine::Split(level.story, '!').size(), engine::Split(level.locationField, '!').size());
            } else {
                storyBeforeBranch = true;
            }
        }
    }
    EXPECT_GE(stories, 4);
    EXPECT_EQ(branches, 1);
}

TEST_F(ConfigurationContentTest, LocationsExistTheFirstPlaysNeedNoDownloadAndTheFirstWorldVaries) {
    std::set<int> used;
    for (size_t w = 0; w < c.worlds.size(); ++w) {
        std::map<int, int> shown;  // how often the world shows each picture
        for (size_t l = 0; l < c.worlds[w].levels.size(); ++l)
            for (const auto& part : engine::Split(c.worlds[w].levels[l].locationField, '!')) {
                const int location = std::stoi(part);
                used.insert(location);
                ++shown[location];
                EXPECT_GE(location, 1);
                EXPECT_LE(location, kLocations);
                if (w == 0 && l < static_cast<size_t>(kBuiltInLocations)) {
                    EXPECT_LE(location, kBuiltInLocations) << "a new player's first levels play offline";
                }
            }
        for (const auto& [location, times] : shown) EXPECT_LE(times, 2) << "world " << w << ", location " << location;
        if (w == 0) {
            EXPECT_GE(shown.size(), 6u) << "a new player's first twelve levels show six scenes at least";
        }
    }
    for (int location = 1; location <= kLocations; ++location) EXPECT_TRUE(used.count(location)) << location;
    for (int location = 1; location <= kBuiltInLocations; ++location)
        EXPECT_TRUE(engine::Resources::Exists("Level" + std::to_string(location) + "/SceneHolder")) << location;
}

TEST_F(ConfigurationContentTest, SomeLevelsAreMirrored) {
    int mirrored = 0;
    for (const auto* level : AllLevels()) {
        EXPECT_TRUE(level->flip == 0 || level->flip == 1);
        mirrored += level->flip == 1 && level->gameMode != kStory;
    }
    EXPECT_GE(mirrored, 8);
}

TEST_F(ConfigurationContentTest, StarTablesRiseAndGoodPlayReachesThem) {
    for (size_t t = 0; t < c.starValues.size(); ++t)
        for (size_t k = 0; k < 5; ++k)
            EXPECT_GT(c.starValues[t][k], k ? c.starValues[t][k - 1] : 0) << "table " << t + 1 << " star " << k + 1;
    for (size_t w = 0; w < c.worlds.size(); ++w)
        for (size_t l = 0; l < c.worlds[w].levels.size(); ++l) {
            const auto& level = c.worlds[w].levels[l];
            if (level.gameMode == kStory) continue;
            SCOPED_TRACE("world " + std::to_string(w) + " level " + std::to_string(l) + " mode " +
                         std::to_string(level.gameMode));
            const auto& stars = c.starValues[static_cast<size_t>(level.starDifficulty)];
            // One good play opens the next level...
            EXPECT_GE(GoodPlay(level.gameMode, 0), stars[2]);
            // ...and five stars take at most five good plays, but more than one.
            int total = 0;
            for (int difficulty : {0, 1, 2, 2, 2}) total += GoodPlay(level.gameMode, difficulty);
            EXPECT_GE(total, stars[4]);
            EXPECT_LT(GoodPlay(level.gameMode, 0), stars[4]);
        }
}

TEST_F(ConfigurationContentTest, AWorldOpensAfterAFairAmountOfPlay) {
    EXPECT_EQ(c.worlds[0].starsRequirement, 0);
    int levelsBefore = 0;
    for (size_t w = 1; w < c.worlds.size(); ++w) {
        for (const auto& level : c.worlds[w - 1].levels) levelsBefore += level.gameMode != kStory;
        SCOPED_TRACE("world " + std::to_string(w));
        // More than three stars on every level before it, but nowhere near all five.
        EXPECT_GE(c.worlds[w].starsRequirement, 3 * levelsBefore);
        EXPECT_LE(c.worlds[w].starsRequirement, 4 * levelsBefore);
    }
}

TEST_F(ConfigurationContentTest, CoinsKeepTheirWorth) {
    const int poorPlay = SearchCoins(c.hiddenObjectsByDifficulty[0]);
    const int richPlay = SearchCoins(c.hiddenObjectsByDifficulty[2]);
    // A hint costs one to two of the best plays' coins: worth saving for, never free.
    EXPECT_GT(c.hintCost, poorPlay);
    EXPECT_GE(c.hintCost, richPlay);
    EXPECT_LE(c.hintCost, 2 * richPlay);
    // The start coins buy a few hints, not a whole world of them.
    EXPECT_GE(c.startCoins.value_or(0), 2 * c.hintCost);
    EXPECT_LE(c.startCoins.value_or(0), 6 * c.hintCost);
    // A video pays less than a hint, the one-time social reward about two.
    EXPECT_LT(c.coinsForWatchedVideo, c.hintCost);
    EXPECT_GE(c.coinsForFacebookPageLike, c.hintCost);
    EXPECT_LE(c.coinsForFacebookPageLike, 3 * c.hintCost);
    // Each further star costs more, and a star is never cheaper than a hint.
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_GE(c.fillStarPrices[k], c.hintCost);
        if (k) {
            EXPECT_GT(c.fillStarPrices[k], c.fillStarPrices[k - 1]);
        }
    }
}

TEST_F(ConfigurationContentTest, PlaysHideFewerObjectsThanThePicturesHold) {
    EXPECT_LT(c.hiddenObjectsByDifficulty[0], c.hiddenObjectsByDifficulty[1]);
    EXPECT_LT(c.hiddenObjectsByDifficulty[1], c.hiddenObjectsByDifficulty[2]);
    for (int location = 1; location <= kBuiltInLocations; ++location) {
        const auto picture = engine::Resources::LoadText("Level" + std::to_string(location) + "/SceneHolder");
        ASSERT_TRUE(picture);
        size_t objects = 0;
        for (size_t at = picture->find("type=\"ObjectProperties\""); at != std::string::npos;
             at = picture->find("type=\"ObjectProperties\"", at + 1))
            ++objects;
        EXPECT_GE(objects, static_cast<size_t>(c.hiddenObjectsByDifficulty[2]) + c.numberOfOfferedObjectsForSearching)
            << "location " << location;
    }
    EXPECT_GT(c.timeAttackModeTime, kCurtainSeconds);
    EXPECT_GT(c.hintCountDownTime, 0);
}

}  // namespace
