#include "sdk/SdkMainThread.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include <algorithm>

namespace sdk {

void SdkMainThread::EnsurePump() {
    State& s = S();
    if (s.pump) return;
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    if (!runtime) return;  // jobs wait for a runtime to run them
    engine::Entity& e = runtime->CreateEntity("[SdkMainThread]");
    runtime->DontDestroyOnLoad(e);
    s.pump = &e.AddComponent<SdkMainThread>();
}

void SdkMainThread::After(double seconds, std::function<void()> job) {
    State& s = S();
    s.jobs.push_back({engine::Time::time() + std::max(0.0, seconds), engine::Time::frameCount(), s.nextSeq++, std::move(job)});
    EnsurePump();
}

void SdkMainThread::Clear() { S().jobs.clear(); }

void SdkMainThread::Update() {
    State& s = S();
    if (s.pump.Get() != this) return;
    const double now = engine::Time::time();
    const long long frame = engine::Time::frameCount();
    // An answer never arrives in the frame that asked, and the jobs a job schedules wait for a
    // later frame, so a chain of answers never completes within one frame.
    std::vector<Job> due;
    auto split = std::stable_partition(s.jobs.begin(), s.jobs.end(),
                                       [now, frame](const Job& j) { return j.due > now || j.frame >= frame; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(s.jobs.end()));
    s.jobs.erase(split, s.jobs.end());
    std::sort(due.begin(), due.end(), [](const Job& a, const Job& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (Job& j : due) j.run();
}

}  // namespace sdk
