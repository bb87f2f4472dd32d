#pragma once
#include "engine/core/Ref.h"
#include "engine/input/InputCover.h"
#include "engine/ui/Button.h"
#include <glm/vec2.hpp>

namespace engine {

class Graphic;

// The scene's buttons in the pointer's path, under every other cover: a press that begins on
// a button belongs to the button, and the game never sees it as a touch; the button is clicked
// when the press ends over it. Every other press passes. Buttons are tested in canvas order,
// topmost first, and only on graphics that are visible (Canvas).
class CanvasInput : public InputCover {
public:
    bool Claim(glm::vec2 at) override;
    void Release(glm::vec2 at) override;

    // The topmost clickable button whose visible graphic holds `point` (screen pixels, y up);
    // nullptr when none.
    static Button* ButtonAt(glm::vec2 point);
    // Whether `point` lies on the graphic's rectangle (its size scaled by its entity's scale).
    static bool Contains(const Graphic& g, glm::vec2 point);

private:
    Ref<Button> _pressed;
};

}  // namespace engine
