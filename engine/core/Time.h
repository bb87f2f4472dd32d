#pragma once
#include "engine/core/Context.h"

namespace engine {

// Clocks of the running frame, kept by the current context. Game time advances by the scaled
// frame time and stands still at time scale 0; real time always runs.
class Time {
public:
    static float deltaTime() { return Clock().deltaTime; }
    static float unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
    // The real time the host gave the running frame, before the maximum cut it: what a replay
    // hands the runtime again.
    static float realDeltaTime() { return Clock().realDeltaTime; }
    static double time() { return Clock().time; }
    static double realtimeSinceStartup() { return Clock().realtime; }
    static float timeScale() { return Clock().timeScale; }
    static void SetTimeScale(float scale) { Clock().timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return Clock().fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { Clock().fixedDeltaTime = dt; }
    static long long frameCount() { return Clock().frameCount; }

    // The runtime advances the clocks; nothing else should.
    static void Advance(float realDelta, float maximumDelta);
    static void Reset();

private:
    static Context::Clock& Clock() { return Context::Current().clock; }
};

}  // namespace engine
