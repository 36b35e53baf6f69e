#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random source of the game. Seedable so that tests and scripted plays repeat exactly.
class Random {
public:
    explicit Random(uint64_t seed = 0x5EE4C0DEull) : generator_(seed) {}
    void Seed(uint64_t seed) { generator_.seed(seed); }

    // A whole number in [0, n - 1]; 0 when n <= 0.
    int Below(int n);
    // A whole number in [lo, hi], both ends included.
    int RangeInclusive(int lo, int hi);
    // A whole number in [lo, hi), as the game's Range(int, int); lo when the range is empty.
    int Range(int lo, int hiExclusive);
    // A decimal in [a, b], both ends included.
    float Range(float a, float b);
    float Value() { return Range(0.0f, 1.0f); }

    // The engine's shared source (the running engine's, else a process-wide one).
    static Random& Shared();

private:
    std::mt19937_64 generator_;
};

}  // namespace engine
