#pragma once
#include "engine/core/Context.h"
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

// The pointer as the game reads it, in the current context; updated once per frame before physics.
class Input {
public:
    static glm::vec2 mousePosition() { return Pointers().now.position; }
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && Pointers().now.held && !Pointers().before.held; }
    static bool GetMouseButton(int button = 0) { return button == 0 && Pointers().now.held; }
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && !Pointers().now.held && Pointers().before.held; }
    static int touchCount() { return Pointers().now.touchCount; }

    static void Feed(const PointerState& state) {
        State& p = Pointers();
        p.before = p.now;
        p.now = state;
    }
    static void Reset() { Pointers() = {}; }

private:
    struct State {
        PointerState now{}, before{};
    };
    static State& Pointers() { return Context::Current().Get<State>(); }
};

}  // namespace engine
