#pragma once

// The play's rules that need no scene: numbers in, numbers out. Everything here is a plain
// function of its arguments (no clock, no singletons), so it is checked by tables of cases and
// shared by whoever plays a find (the level and the tutorials alike).

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/state/ProgressRules.h"

namespace game::rules {

// ---- The time-attack clock.

// The clock's start for a budget: whole minutes, and the rest in seconds.
std::pair<float, float> ClockStart(float budgetSeconds);

// ---- The pop-up of a find.

// Which term opens the lower-left quarter. The level's own finds mirror the left-upper rule
// (x <= -4); the tutorials' finds take every point from x = -4 up instead.
enum class LeftDownRule { Mirrored, FromMinusFour };

// The state of the hit pop-up's flight for a world position.
const char* HitDirection(float x, float y, LeftDownRule leftDown = LeftDownRule::Mirrored);
// The same by the pointer in pixels and the screen size (Find The Difference's halves).
const char* HitDirectionOnScreen(float px, float py, int width, int height);

// ---- The bonus window.

struct BonusStep {
    // The multiplier the find's points are taken with (and the pop-up shows).
    int multiplier = 1;
    // Coins the find pays.
    int coins = 1;
    // The multiplier of the window the find opens.
    int nextMultiplier = 1;
};
// A find inside an open bonus window pays the running multiplier and two coins and raises the
// multiplier by one up to `maxMultiplier`; outside it, single points and one coin, and the new
// window counts double unless the configuration allows less.
BonusStep BonusAfterFind(bool windowOpen, int currentMultiplier, int maxMultiplier);

// ---- Hints.

// The Amazon edition's recharge for the number of recharges run so far.
float HintRechargeSeconds(int recharges);

// ---- Stars.

// What a finished play makes of the level's stars.
struct StarResult {
    // The table of the level's star difficulty was there and the level had fewer than five
    // stars: the score is added to the level.
    bool counted = false;
    int oldStars = 0;
    int newStars = 0;
    // Points the level had toward star `oldStars` + 1 before the play.
    float pointsTowardNext = 0;
    // The stars text on the panel; empty when the panel shows none.
    std::string starsText;
    // Points still missing to the next star; -1 hides the line.
    int pointsToNextStar = -1;
    // The price of the next star; -1 when none is sold.
    int starFillPrice = -1;
    // The play reached all five thresholds.
    bool fiveStars = false;
};
// The points between star k's threshold and the one before it (the first star's: its own).
float StarSpan(const std::array<int, 5>& thresholds, int k);
StarResult CountStars(int oldStars, int levelPoints, int score, const std::array<int, 5>* thresholds,
                      const std::array<int, 5>& prices);

// ---- Progress through the worlds.

struct Unlock {
    // The level after the played one opens.
    bool nextLevel = false;
    // The world that opens, or -1.
    int world = -1;
};
// The next level of the world opens at 3 stars; the first locked world opens once
// `totalStars` reach its requirement.
Unlock UnlockAfterStars(const Progress& progress, int world, int level, int stars, int totalStars);

// The layout with Continue: the player can go on from this level with these stars.
bool ContinueLayout(const Progress& progress, int totalStars, int stars, int world, int level);
// A star bought on the results panel brings Continue in: the third (when the player can go on)
// or the fifth (on the world's last level while the next world still waits for stars).
bool ContinueOpensWithBoughtStar(const Progress& progress, int totalStars, int stars, int world, int level);

struct NextLevel {
    int world = 0;
    int level = 0;
    bool nextWorldLocked = false;
};
// The next playable level after (world, level): story levels already played (or locked) are
// passed over; a locked next world, or no world after the last, is a locked world.
NextLevel FindNextLevel(const Progress& progress, int world, int level);

}  // namespace game::rules
