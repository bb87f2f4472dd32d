#pragma once
#include <glm/vec2.hpp>

namespace engine {

// The state of the primary pointer in one frame. Screen pixels, x to the right, y up from the
// bottom edge.
struct PointerState {
    glm::vec2 position{0};
    bool held = false;
    int touchCount = 0;  // 0 or 1 for a mouse
};

// Where pointer states come from: the window, or a script.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual PointerState Poll() = 0;
};

// The pointer as the game reads it; updated once per frame before physics.
class Input {
public:
    static glm::vec2 mousePosition() { return _now.position; }
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && _now.held && !_before.held; }
    static bool GetMouseButton(int button = 0) { return button == 0 && _now.held; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && !_now.held && _before.held; }
    static int touchCount() { return _now.touchCount; }

    static void Feed(const PointerState& state) {
        _before = _now;
        _now = state;
    }
    static void Reset() { _now = _before = {}; }

private:
    static inline PointerState _now{}, _before{};
};

}  // namespace engine
