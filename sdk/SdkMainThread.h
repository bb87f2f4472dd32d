#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include <functional>
#include <vector>

namespace sdk {

// Where the stand-ins whose real SDKs answer on the main thread (ad mediation, the house-ads
// plugin, the advertising id) deliver their answers: after a stretch of game time, in the
// per-frame step, in the order they were scheduled. It lives on an entity of its own in the
// scene that survives loads, made on first use. Main thread only.
class SdkMainThread : public engine::Behaviour {
public:
    // Runs `job` once `seconds` of game time have passed (0: in the next frame's step).
    static void After(double seconds, std::function<void()> job);
    // Forgets every job not yet run (tests).
    static void Clear();
    static size_t pending() { return _jobs.size(); }

    void Update() override;

private:
    struct Job {
        double due;
        long long frame;  // scheduled in this frame; runs in a later one
        long long seq;
        std::function<void()> run;
    };
    static void EnsurePump();
    static inline std::vector<Job> _jobs;
    static inline long long _nextSeq = 0;
    static inline engine::Ref<SdkMainThread> _pump;
};

}  // namespace sdk
