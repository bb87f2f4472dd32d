#pragma once

namespace engine {

// Clocks of the running frame. Game time advances by the scaled frame time and stands still at
// time scale 0; real time always runs.
class Time {
public:
    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    // The real time the host gave the running frame, before the maximum cut it: what a replay
    // hands the runtime again.
    static float realDeltaTime() { return _realDeltaTime; }
    static double time() { return _time; }
    static double realtimeSinceStartup() { return _realtime; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { _fixedDeltaTime = dt; }
    static long long frameCount() { return _frameCount; }

    // The runtime advances the clocks; nothing else should.
    static void Advance(float realDelta, float maximumDelta);
    static void Reset();

private:
    static inline float _deltaTime = 0, _unscaledDeltaTime = 0, _realDeltaTime = 0, _timeScale = 1, _fixedDeltaTime = 0.02f;
    static inline double _time = 0, _realtime = 0;
    static inline long long _frameCount = 0;
};

}  // namespace engine
