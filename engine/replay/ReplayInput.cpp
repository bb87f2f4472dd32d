/*
 * Advances `_next` only while frames remain; an empty recording gives the default PointerState.
 */
#include "engine/replay/ReplayInput.h"

namespace engine {

PointerState ReplayInput::Poll() {
    if (!done()) _last = _frames[_next++].pointer;
    return _last;
}

}  // namespace engine
