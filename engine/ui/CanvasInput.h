#pragma once
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include <glm/vec2.hpp>

namespace engine {

class Graphic;

// The pointer as the interface sees it first: a press that starts on a button belongs to the
// button, and the game never sees it as a touch; the button is clicked when the press ends
// over it. Every other press passes through unchanged. Buttons are tested in canvas order,
// topmost (drawn last) first.
class CanvasInput : public InputSource {
public:
    explicit CanvasInput(InputSource& inner) : _inner(inner) {}
    PointerState Poll() override;

    // The topmost clickable button whose graphic holds `point` (screen pixels, y up); nullptr
    // when none. A button on a fully transparent graphic is hidden and takes no press.
    static Button* ButtonAt(glm::vec2 point);
    // Whether `point` lies on the graphic's rectangle (its size scaled by its entity's scale).
    static bool Contains(const Graphic& g, glm::vec2 point);

private:
    InputSource& _inner;
    bool _wasHeld = false;
    bool _captured = false;  // the current press started on a button
    Ref<Button> _pressed;
};

}  // namespace engine
