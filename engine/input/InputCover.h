#pragma once
#include <glm/vec2.hpp>

namespace engine {

// Something over the game that claims the presses which begin on it while it is up: a
// full-screen ad, a developer window, the scene's buttons. The input path asks its covers in
// order when a press begins; the first that claims it follows the press to its end, and the
// game sees the pointer released meanwhile.
class InputCover {
public:
    virtual ~InputCover() = default;
    // Whether the press beginning at `at` (the reference screen, y up) is this cover's.
    virtual bool Claim(glm::vec2 at) = 0;
    // The press it claimed ends at `at`.
    virtual void Release(glm::vec2 at) = 0;
};

}  // namespace engine
