#include "engine/core/Time.h"

namespace engine {

void Time::Advance(float realDelta, float maximumDelta) {
    if (realDelta < 0) realDelta = 0;
    _realtime += realDelta;
    _realDeltaTime = realDelta;
    _unscaledDeltaTime = realDelta > maximumDelta ? maximumDelta : realDelta;
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _time += _deltaTime;
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = _unscaledDeltaTime = _realDeltaTime = 0;
    _timeScale = 1;
    _fixedDeltaTime = 0.02f;
    _time = _realtime = 0;
    _frameCount = 0;
}

}  // namespace engine
