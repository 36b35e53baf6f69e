// The play's scene-free rules, case by case: the pop-up's flight under both lower-left rules,
// the bonus window's points and coins, the recharge, and the progress rules (total stars,
// unlocks, Continue) on small progress tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/PlayRules.h"

namespace rules = game::rules;

namespace {

using Grid = std::vector<std::vector<int>>;

// Each row gives one click position and the animation state expected under two rules: the level's,
// which is the default, and the tutorial's, chosen with FromMinusFour. The border x = -4 belongs
// to both rules, so (-4, -1) is lower left in either. Points such as (5, -1) and (0, -4.17) also
// lie in the half the tutorial's rule takes, yet must come out as RightDown, so the right-down
// case has to win over the left-down one.
TEST(PlayRulesHitDirection, BothLowerLeftRulesAgreeEverywhereButTheirFirstTerm) {
    struct Case {
        float x, y;
        const char* level;
        const char* tutorial;
    };
    const Case cases[] = {
        {5, 1, "ObjectCorrectHitRightUp", "ObjectCorrectHitRightUp"},
        {1, 5, "ObjectCorrectHitRightUp", "ObjectCorrectHitRightUp"},
        {5, -1, "ObjectCorrectHitRightDown", "ObjectCorrectHitRightDown"},
        {0, -4.17f, "ObjectCorrectHitRightDown", "ObjectCorrectHitRightDown"},
        {-5, 1, "ObjectCorrectHitLeftUp", "ObjectCorrectHitLeftUp"},
        {-1, -5, "ObjectCorrectHitLeftDown", "ObjectCorrectHitLeftDown"},
        // The terms differ: from x = -4 up the tutorial's rule takes the lower half ...
        {-1, -1, "ObjectCorrectHit", "ObjectCorrectHitLeftDown"},
        {2, -1, "ObjectCorrectHit", "ObjectCorrectHitLeftDown"},
        {-4, -1, "ObjectCorrectHitLeftDown", "ObjectCorrectHitLeftDown"},
        // ... and left of it only the level's does.
        {-5, -1, "ObjectCorrectHitLeftDown", "ObjectCorrectHit"},
        {0.5f, 1, "ObjectCorrectHit", "ObjectCorrectHit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Called without a rule, HitDirection must use the level's; a changed default would break
        // this column at (-1, -1), (2, -1) and (-5, -1).
        EXPECT_STREQ(rules::HitDirection(c.x, c.y), c.level);
        EXPECT_STREQ(rules::HitDirection(c.x, c.y, rules::LeftDownRule::FromMinusFour), c.tutorial);
    }
}

// BonusAfterFind gives what this find earns and the multiplier the next find would use. With the
// window open at 2 of 5, the find counts double, pays two coins and raises the next to 3. With it
// closed, the current value is ignored: 4 of 5 still gives 1, one coin and a next of 2.
TEST(PlayRulesBonus, AWindowRaisesTheMultiplierToItsMaximumAndAMissedOneStartsAgain) {
    struct Case {
        const char* what;
        bool open;
        int current, max;
        rules::BonusStep step;
    };
    // The last three numbers are multiplier, coins and next multiplier. Coins follow the open
    // window and not the multiplier's size: at 5 of 5 the find still pays two. The next multiplier
    // is capped by the maximum but does not fall below 1, even for a maximum of 0.
    const Case cases[] = {
        {"a first find opens a double window", false, 0, 5, {1, 1, 2}},
        {"inside the window: its multiplier, two coins, one more", true, 2, 5, {2, 2, 3}},
        {"the maximum is kept", true, 5, 5, {5, 2, 5}},
        {"a closed window starts from single points", false, 4, 5, {1, 1, 2}},
        {"a configuration without bonus never doubles", false, 3, 1, {1, 1, 1}},
        {"a damaged maximum still opens a window of one", false, 1, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rules::BonusStep step = rules::BonusAfterFind(c.open, c.current, c.max);
        EXPECT_EQ(step.multiplier, c.step.multiplier);
        EXPECT_EQ(step.coins, c.step.coins);
        EXPECT_EQ(step.nextMultiplier, c.step.nextMultiplier);
    }
}

// Counts outside the table are clamped at both ends: -1 waits 6 seconds like 0, and 7 waits 15
// like 2.
TEST(PlayRulesHints, TheRechargeLengthensWithEachRechargeAndThenStays) {
    const std::pair<int, float> cases[] = {{-1, 6}, {0, 6}, {1, 10}, {2, 15}, {7, 15}};
    for (const auto& [recharges, seconds] : cases) EXPECT_FLOAT_EQ(rules::HintRechargeSeconds(recharges), seconds) << recharges;
}

// Minutes come back as a whole number held in a float, while the seconds keep their fraction:
// 150.5 splits into 2 and 30.5.
TEST(PlayRulesClock, TheBudgetSplitsIntoWholeMinutesAndTheRest) {
    const struct { float budget, minutes, seconds; } cases[] = {{0, 0, 0}, {60, 1, 0}, {95, 1, 35}, {150.5f, 2, 30.5f}};
    for (const auto& c : cases) {
        const auto [m, s] = rules::ClockStart(c.budget);
        EXPECT_FLOAT_EQ(m, c.minutes) << c.budget;
        EXPECT_FLOAT_EQ(s, c.seconds) << c.budget;
    }
}

// The sum is 9. The 5 is skipped because its level has type 10, a story, and the -1 because it
// marks a locked level. The 4 has no entry in its types row and must count as an ordinary level,
// without a read past the row's end.
TEST(PlayRulesProgress, TotalStarsLeaveOutStoriesAndLockedLevels) {
    const Grid stars{{3, 5, -1}, {2, 4}};
    const Grid types{{0, 10, 0}, {1}};  // the second world's types row is short
    const std::vector<int> requirements{0, 10};
    EXPECT_EQ(rules::TotalStars({stars, types, requirements}), 3 + 2 + 4);
}

// The star grids already hold the result of the play just ended, with -1 for a locked level; an
// openedWorld of -1 means that no world opens. The next level and a world are decided
// independently, so one play can open both.
TEST(PlayRulesProgress, ThreeStarsOpenTheNextLevelAndTheFirstLockedWorldOpensAtItsRequirement) {
    struct Case {
        const char* what;
        Grid stars;
        int world, level, levelStars, total;
        bool nextLevel;
        int openedWorld;
    };
    const Grid types{{0, 0, 0}, {0, 0}, {0, 0}};
    // Entry i is the total that opens world i, and reaching it exactly is enough: 15 + 5 = 20
    // opens the third world, while 15 + 3 = 18 does not.
    const std::vector<int> requirements{0, 8, 20};
    // The total is passed in and not summed from the grid. One row uses this: its grid adds up to
    // 15, but the total of 25 would cover both 8 and 20, and still just world 1 may open.
    const Case cases[] = {
        {"two stars open nothing", {{2, -1, -1}, {-1, -1}, {-1, -1}}, 0, 0, 2, 2, false, -1},
        {"three stars open the next level", {{3, -1, -1}, {-1, -1}, {-1, -1}}, 0, 0, 3, 3, true, -1},
        {"an open next level stays", {{3, 1, -1}, {-1, -1}, {-1, -1}}, 0, 0, 3, 4, false, -1},
        {"the last level of a world opens no level", {{5, 5, 3}, {-1, -1}, {-1, -1}}, 0, 2, 3, 13, false, 1},
        {"only the first locked world is looked at", {{5, 5, 5}, {-1, -1}, {-1, -1}}, 0, 2, 5, 25, false, 1},
        {"short of the requirement", {{3, 2, 2}, {-1, -1}, {-1, -1}}, 0, 2, 2, 7, false, -1},
        {"the second world opened, the third waits", {{5, 5, 5}, {3, -1}, {-1, -1}}, 1, 0, 3, 18, true, -1},
        {"the next level and the third world open together", {{5, 5, 5}, {5, -1}, {-1, -1}}, 1, 0, 5, 20, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rules::Unlock u = rules::UnlockAfterStars({c.stars, types, requirements}, c.world, c.level, c.levelStars, c.total);
        EXPECT_EQ(u.nextLevel, c.nextLevel);
        EXPECT_EQ(u.world, c.openedWorld);
    }
}

// Two questions are asked of the same state: whether the panel shows Continue, and whether a star
// just bought is what brings it in. On a world's last level Continue needs either the next world's
// requirement met (12 of 12) or five stars, which suffice even at 11.
TEST(PlayRulesProgress, ContinueComesWhereThePlayerCanGoOn) {
    const Grid stars{{3, 3, 3}, {-1, -1}};
    const Grid types{{0, 0, 0}, {0, 0}};
    const std::vector<int> requirements{0, 12};
    const rules::Progress p{stars, types, requirements};
    struct Case {
        const char* what;
        int total, levelStars, level;
        bool layout, bought;
    };
    const Case cases[] = {
        {"three stars inside a world", 9, 3, 0, true, true},
        {"four stars inside a world", 10, 4, 0, true, false},
        {"two stars", 8, 2, 0, false, false},
        {"the world's last level, next world open", 12, 3, 2, true, true},
        {"the world's last level, next world waits", 9, 3, 2, false, false},
        {"five stars on the last level while the next world waits", 11, 5, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rules::ContinueLayout(p, c.total, c.levelStars, 0, c.level), c.layout);
        // Four stars inside a world answer false here although the layout has Continue, because
        // the third star had already brought it.
        EXPECT_EQ(rules::ContinueOpensWithBoughtStar(p, c.total, c.levelStars, 0, c.level), c.bought);
    }
    // The last world has nowhere to go on to but its own next level.
    EXPECT_TRUE(rules::ContinueLayout(p, 20, 3, 1, 0));
    // Five stars were enough on the last level of world 0, but no world follows this one, so they
    // give no Continue here.
    EXPECT_FALSE(rules::ContinueLayout(p, 20, 5, 1, 1));
}

}  // namespace
