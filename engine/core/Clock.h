#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// The host's timeline and the timers on it. now() is the seconds since the host started: the
// measured real time in a window, the sum of the frame steps headless, so that a headless run
// meets every timer in the same frame whatever the machine's speed. At the start of each frame,
// before input and Update, the host runs every timer due by the frame's start time, earliest
// first and among equals in the order they were set; a timer set meanwhile that is due by then
// runs in the same pass, one set later waits for a later frame. Timers still waiting when the
// host ends are dropped: nothing runs after the game. Nothing here sleeps. Safe from any thread.
class Clock {
public:
    // A headless run's stamps start here (2026-01-01 00:00:00 UTC).
    static constexpr double kHeadlessEpoch = 1767225600;

    // The current context's: each host has a fresh one, at 0 with no timers.
    static Clock& Current();

    double now() const;
    // Seconds since the Unix epoch at now(): the wall clock in a window; headless the fixed
    // kHeadlessEpoch plus now(), so a headless run stamps what it writes the same every run.
    double wallTime() const;
    void After(double seconds, std::function<void()> job);
    void At(double due, std::function<void()> job);
    size_t pending() const;

    // For the host. Moves now() on by `seconds` (nothing for a negative step) and runs every
    // timer due by then.
    void Advance(double seconds);
    // The host measures real time: wallTime() is the wall clock from here on.
    void FollowWallClock();
    // Drops every timer not yet run.
    void Clear();

private:
    struct Timer {
        double due;
        long long seq;
        std::function<void()> job;
    };
    mutable std::mutex _mutex;
    std::vector<Timer> _timers;
    long long _nextSeq = 0;
    double _now = 0;
    double _epoch = kHeadlessEpoch;
};

}  // namespace engine
