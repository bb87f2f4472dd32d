#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include <glm/glm.hpp>

namespace engine {

// A screen-space element. Its entity's world position is the element's centre in screen
// pixels (x to the right, y up from the bottom edge, like the pointer); `size` is its extent in
// pixels. The renderer draws elements in scene order, tinted by `color` and by the alpha of
// every CanvasGroup above them.
class Graphic : public Component {
public:
    Color color = Color::White();
    glm::vec2 size{100, 100};

    void Fields(FieldVisitor& f) override;
    // The alpha of the canvas groups on this entity and its ancestors, multiplied.
    float GroupAlpha() const;
};

}  // namespace engine
