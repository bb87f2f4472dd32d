#include "engine/core/Clock.h"
#include "engine/core/Context.h"
#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

Clock& Clock::Current() { return Context::Current().Get<Clock>(); }

double Clock::now() const {
    std::lock_guard guard(_mutex);
    return _now;
}

double Clock::wallTime() const {
    std::lock_guard guard(_mutex);
    return _epoch + _now;
}

void Clock::After(double seconds, std::function<void()> job) {
    std::lock_guard guard(_mutex);
    // NaN and negative delays are due at once.
    _timers.push_back({_now + (seconds > 0 ? seconds : 0), _nextSeq++, std::move(job)});
}

void Clock::At(double due, std::function<void()> job) {
    std::lock_guard guard(_mutex);
    _timers.push_back({std::isnan(due) ? _now : due, _nextSeq++, std::move(job)});
}

size_t Clock::pending() const {
    std::lock_guard guard(_mutex);
    return _timers.size();
}

void Clock::Advance(double seconds) {
    std::unique_lock lock(_mutex);
    if (seconds > 0) _now += seconds;
    const auto earlier = [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; };
    for (;;) {
        auto next = std::min_element(_timers.begin(), _timers.end(), earlier);
        if (next == _timers.end() || next->due > _now) return;
        std::function<void()> job = std::move(next->job);
        _timers.erase(next);
        // Unlocked: the job may set further timers, from this thread or a worker's.
        lock.unlock();
        if (job) job();
        lock.lock();
    }
}

void Clock::FollowWallClock() {
    const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::lock_guard guard(_mutex);
    _epoch = wall - _now;
}

void Clock::Clear() {
    std::vector<Timer> dropped;
    std::lock_guard guard(_mutex);  // released before `dropped` goes: what the jobs hold may ask the clock
    dropped.swap(_timers);
}

}  // namespace engine
