#pragma once
#include <cstdint>

// The bot's own generator, apart from the engine's: the bot's choices must not change the
// game's draws, and one seed must give one run.
class BotRandom {
public:
    explicit BotRandom(uint64_t seed) : _state(seed ^ 0x5deece66dULL) {}
    uint64_t Next() {
        uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t _state;
};
