#pragma once
#include <cstdint>

namespace engine {

// The generator of the current context. The game never seeds it; tests and tools do, to repeat a run.
class Random {
public:
    // Uniform integer in [minInclusive, maxExclusive); gives minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // in [0, 1]
    static void Seed(uint64_t seed);

private:
    static uint64_t Next();
};

}  // namespace engine
