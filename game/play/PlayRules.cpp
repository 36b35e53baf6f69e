#include "game/play/PlayRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace game::rules {

namespace {

// What is left to pay of a star's price once `points` of its `span` are made. A star without a
// span (two equal thresholds) is reached with the one before it: nothing is left to pay. Never
// beyond 0 .. price, whatever the stored points.
int PriceLeft(int price, float points, float span) {
    if (!(span > 0)) return 0;
    const float paid = std::trunc(points * static_cast<float>(price) / span);
    return price - static_cast<int>(std::clamp(paid, 0.0f, static_cast<float>(std::max(price, 0))));
}

int ClampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int WorldCount(const Progress& p) { return static_cast<int>(std::min(p.stars.size(), p.types.size())); }

// The levels of a world the stars table knows, no more than its types row has (when it has one).
int LevelCount(const Progress& p, int w) {
    if (w < 0 || w >= static_cast<int>(p.stars.size())) return 0;
    int n = static_cast<int>(p.stars[w].size());
    if (w < static_cast<int>(p.types.size())) n = std::min(n, static_cast<int>(p.types[w].size()));
    return n;
}

// The levels of a world that both tables know: a world missing from either has none.
int LevelsIn(const Progress& p, int w) {
    if (w < 0 || w >= WorldCount(p)) return 0;
    return static_cast<int>(std::min(p.stars[w].size(), p.types[w].size()));
}

// Where the player stands at the end of a world: the last level, a world after it, and the
// stars that world asks for.
struct WorldEnd {
    bool last = false;
    bool nextWorld = false;
    int requirement = 0;
};

WorldEnd WorldEndOf(const Progress& p, int w, int l) {
    WorldEnd e;
    e.last = l >= LevelCount(p, w) - 1;
    e.nextWorld = w + 1 < WorldCount(p);
    e.requirement = e.nextWorld && w + 1 < static_cast<int>(p.worldRequirements.size()) ? p.worldRequirements[w + 1] : 0;
    return e;
}

}  // namespace

float StarSpan(const std::array<int, 5>& s, int k) {
    return static_cast<float>(k == 0 ? s[0] : static_cast<double>(s[k]) - s[k - 1]);
}

std::pair<float, float> ClockStart(float budgetSeconds) {
    const float minutes = std::floor(budgetSeconds / 60.0f);
    return {minutes, std::fmod(budgetSeconds, 60.0f)};
}

const char* HitDirection(float x, float y, LeftDownRule leftDown) {
    if ((x >= 4 && y >= 0) || (x >= 0 && y >= 4.17f)) return "ObjectCorrectHitRightUp";
    if ((x >= 4 && y <= 0) || (x >= 0 && y <= -4.17f)) return "ObjectCorrectHitRightDown";
    if ((x <= -4 && y >= 0) || (x <= 0 && y >= 4.17f)) return "ObjectCorrectHitLeftUp";
    const bool firstTerm = leftDown == LeftDownRule::Mirrored ? x <= -4 : x >= -4;
    if ((firstTerm && y <= 0) || (x <= 0 && y <= -4.17f)) return "ObjectCorrectHitLeftDown";
    return "ObjectCorrectHit";
}

const char* HitDirectionOnScreen(float px, float py, int width, int height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float halfW = static_cast<float>(width / 2), halfH = static_cast<float>(height / 2);
    if ((px > 0.7f * W && py > halfH) || (px > halfW && py > 0.7f * H)) return "ObjectCorrectHitRightUp";
    if ((px > 0.7f * W && py < halfH) || (px > halfW && py < 0.3f * H)) return "ObjectCorrectHitRightDown";
    if ((px < 0.3f * W && py > halfH) || (px < halfW && py > 0.7f * H)) return "ObjectCorrectHitLeftUp";
    if ((px < 0.3f * W && py < halfH) || (px < halfW && py < 0.3f * H)) return "ObjectCorrectHitLeftDown";
    return "ObjectCorrectHit";
}

BonusStep BonusAfterFind(bool windowOpen, int currentMultiplier, int maxMultiplier) {
    if (windowOpen)
        return {currentMultiplier, 2, currentMultiplier < maxMultiplier ? currentMultiplier + 1 : currentMultiplier};
    return {1, 1, std::max(1, std::min(2, maxMultiplier))};
}

float HintRechargeSeconds(int recharges) { return recharges <= 0 ? 6.0f : recharges == 1 ? 10.0f : 15.0f; }

StarResult CountStars(int oldStars, int levelPoints, int score, const std::array<int, 5>* thresholds,
                      const std::array<int, 5>& prices) {
    StarResult out;
    out.oldStars = oldStars;
    if (oldStars >= 5) {
        out.starsText = "5";
        return out;
    }
    if (!thresholds || oldStars < 0) return out;
    const std::array<int, 5>& S = *thresholds;
    out.counted = true;
    if (levelPoints > 0)
        out.pointsTowardNext = static_cast<float>(oldStars >= 1 ? static_cast<double>(levelPoints) - S[oldStars - 1]
                                                                 : levelPoints);
    // Wide enough for stored points near the integer limit.
    const std::int64_t total = std::int64_t{levelPoints} + score;
    for (int k = 0; k < 5; ++k)
        if (total >= S[k]) ++out.newStars;
    const int newStars = out.newStars;
    if (oldStars < newStars && newStars <= 4) {
        out.pointsToNextStar = ClampToInt(S[newStars] - total);
        out.starsText = std::to_string(newStars);
    } else if (newStars == 5) {
        out.starsText = "5";
        out.fiveStars = true;
    } else {
        out.pointsToNextStar = ClampToInt(S[oldStars] - total);
        out.starsText = std::to_string(oldStars);
    }
    if (oldStars < newStars) {
        if (newStars < 5)
            out.starFillPrice = PriceLeft(prices[newStars], static_cast<float>(total - S[newStars - 1]), StarSpan(S, newStars));
    } else {
        out.starFillPrice =
            PriceLeft(prices[oldStars], out.pointsTowardNext + static_cast<float>(score), StarSpan(S, oldStars));
    }
    return out;
}

Unlock UnlockAfterStars(const Progress& p, int w, int l, int stars, int totalStars) {
    Unlock out;
    out.nextLevel = stars >= 3 && w >= 0 && l >= 0 && l + 1 < LevelCount(p, w) && p.stars[w][l + 1] == -1;
    for (int k = 0; k < WorldCount(p); ++k) {
        if (p.stars[k].empty() || p.stars[k][0] != -1) continue;
        // The first locked world only.
        if (k < static_cast<int>(p.worldRequirements.size()) && totalStars >= p.worldRequirements[k]) out.world = k;
        break;
    }
    return out;
}

bool ContinueLayout(const Progress& p, int totalStars, int stars, int w, int l) {
    const WorldEnd e = WorldEndOf(p, w, l);
    if (stars >= 3 && (!e.last || (e.nextWorld && totalStars >= e.requirement))) return true;
    return stars >= 5 && e.last && e.nextWorld && totalStars < e.requirement;
}

bool ContinueOpensWithBoughtStar(const Progress& p, int totalStars, int stars, int w, int l) {
    const WorldEnd e = WorldEndOf(p, w, l);
    return (stars == 3 && (!e.last || (e.nextWorld && totalStars >= e.requirement))) ||
           (stars == 5 && e.last && e.nextWorld && totalStars < e.requirement);
}

NextLevel FindNextLevel(const Progress& p, int world, int level) {
    NextLevel next{world, level, false};
    const int worlds = WorldCount(p);
    // Bounded: every level is looked at once at most.
    for (int guard = 0; guard < 10000; ++guard) {
        if (next.level < LevelsIn(p, next.world) - 1) {
            ++next.level;
        } else {
            ++next.world;
            next.level = 0;
            // No world after the last one, or the next one still locked: back home instead.
            if (next.world >= worlds || LevelsIn(p, next.world) == 0 || p.stars[next.world][0] < 0)
                return {world, 0, true};
        }
        if (p.types[next.world][next.level] != kStoryLevelType) return next;
        if (p.stars[next.world][next.level] == 0) return next;
    }
    return {world, 0, true};
}

}  // namespace game::rules
