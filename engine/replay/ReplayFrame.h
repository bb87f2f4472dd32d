#pragma once
#include "engine/input/Input.h"

namespace engine {

// One frame of a recorded session: the time the host gave it and the pointer as the host's
// input source gave it, before anything (a cover, the canvas) took its share.
struct ReplayFrame {
    float frameTime = 0;  // seconds, as the host handed it to the runtime (before any clamping)
    PointerState pointer;
};

}  // namespace engine
