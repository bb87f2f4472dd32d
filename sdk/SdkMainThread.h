#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Context.h"
#include "engine/core/Ref.h"
#include <functional>
#include <vector>

namespace sdk {

// Where the stand-ins whose real SDKs answer on the main thread (ad mediation, the house-ads
// plugin, the advertising id) deliver their answers: after a stretch of game time, in the
// per-frame step, in the order they were scheduled. It lives on an entity of its own in the
// scene that survives loads, made on first use; its jobs are the current context's. Main
// thread only.
class SdkMainThread : public engine::Behaviour {
public:
    // Runs `job` once `seconds` of game time have passed (0: in the next frame's step).
    static void After(double seconds, std::function<void()> job);
    // Forgets every job not yet run (tests).
    static void Clear();
    static size_t pending() { return S().jobs.size(); }

    void Update() override;

private:
    struct Job {
        double due;
        long long frame;  // scheduled in this frame; runs in a later one
        long long seq;
        std::function<void()> run;
    };
    struct State {
        std::vector<Job> jobs;
        long long nextSeq = 0;
        engine::Ref<SdkMainThread> pump;
    };
    static State& S() { return engine::Context::Current().Get<State>(); }
    static void EnsurePump();
};

}  // namespace sdk
