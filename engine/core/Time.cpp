/*
 * Steps and resets the frame clocks: a 0.5 s frame with maximum 0.1 and time scale 2 adds 0.5 to
 * `realtime` and 0.2 to `time`.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Advance(float realDelta, float maximumDelta) {
    Context::FrameTimes& c = Times();
    if (realDelta < 0) realDelta = 0;
    c.realtime += realDelta;
    c.realDeltaTime = realDelta;
    c.unscaledDeltaTime = realDelta > maximumDelta ? maximumDelta : realDelta;
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.time += c.deltaTime;
    ++c.frameCount;
}

void Time::Reset() { Times() = {}; }

}  // namespace engine
