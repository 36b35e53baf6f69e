/*
 * Draws whole and decimal numbers from one seeded generator, so the results depend on the seed and
 * on the order of calls. An extra draw anywhere shifts those that follow it.
 */
#include "engine/core/Random.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

int Random::Below(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(std::uniform_int_distribution<int64_t>(0, n - 1)(generator_));
}

int Random::RangeInclusive(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    return static_cast<int>(std::uniform_int_distribution<int64_t>(lo, hi)(generator_));
}

int Random::Range(int lo, int hiExclusive) {
    // An empty range returns without drawing, so the generator does not advance.
    if (hiExclusive <= lo) return lo;
    return static_cast<int>(std::uniform_int_distribution<int64_t>(lo, int64_t(hiExclusive) - 1)(generator_));
}

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // Draw on a 24-bit lattice so that both ends can come out, as the game's ranges expect.
    const uint64_t steps = 1u << 24;
    // k runs from 0 to 16777216, both included, and a float holds each of these exactly, so the
    // factor can be precisely 0 or 1.
    const uint64_t k = std::uniform_int_distribution<uint64_t>(0, steps)(generator_);
    return a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
}

Random& Random::Shared() {
    // Looked up on each call, so draws move to an engine's own generator once one is current.
    if (Engine* engine = Engine::TryCurrent()) return engine->random();
    static Random fallback;
    return fallback;
}

}  // namespace engine
