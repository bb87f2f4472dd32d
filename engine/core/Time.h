#pragma once
#include "engine/core/Context.h"

namespace engine {

// Clocks of the running frame, kept by the current context. Game time advances by the scaled
// frame time and stands still at time scale 0; real time always runs.
class Time {
public:
    static float deltaTime() { return Times().deltaTime; }
    static float unscaledDeltaTime() { return Times().unscaledDeltaTime; }
    // The real time the host gave the running frame, before the maximum cut it: what a replay
    // hands the runtime again.
    static float realDeltaTime() { return Times().realDeltaTime; }
    static double time() { return Times().time; }
    static double realtimeSinceStartup() { return Times().realtime; }
    static float timeScale() { return Times().timeScale; }
    static void SetTimeScale(float scale) { Times().timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return Times().fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { Times().fixedDeltaTime = dt; }
    static long long frameCount() { return Times().frameCount; }

    // The runtime advances the clocks; nothing else should.
    static void Advance(float realDelta, float maximumDelta);
    static void Reset();

private:
    static Context::FrameTimes& Times() { return Context::Current().frameTimes; }
};

}  // namespace engine
