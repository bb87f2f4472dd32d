/*
 * Draws numbers from one state kept in the current Context, so all callers in a context share a
 * single sequence, which Seed restarts.
 */
#include "engine/core/Random.h"
#include "engine/core/Context.h"

namespace engine {

// splitmix64: tiny, fast, and the same numbers on every platform for one seed.
uint64_t Random::Next() {
    uint64_t z = (Context::Current().randomState += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void Random::Seed(uint64_t seed) { Context::Current().randomState = seed; }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the span from INT_MIN to INT_MAX does not fit an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Next() % span));
}

// The shift leaves 24 bits, so dividing by 2^24 - 1 makes both 0 and 1 reachable.
float Random::value() { return static_cast<float>((Next() >> 40) * (1.0 / double((1ULL << 24) - 1))); }

float Random::Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * value(); }

}  // namespace engine
