#include "engine/replay/RecordingInput.h"
#include "engine/core/Time.h"

namespace engine {

PointerState RecordingInput::Poll() {
    PointerState state = _inner ? _inner->Poll() : PointerState{};
    // The input system polls once in every frame, after the runtime has taken the frame's time.
    if (_recording) _frames.push_back({Time::realDeltaTime(), state});
    return state;
}

}  // namespace engine
