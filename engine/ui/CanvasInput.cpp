/*
 * Routes pointer presses to buttons: Claim remembers the button under the press, and Release
 * clicks it only if the same lookup still finds it.
 */
#include "engine/ui/CanvasInput.h"
#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include <cmath>

namespace engine {

bool CanvasInput::Contains(const Graphic& g, glm::vec2 point) {
    const Transform& t = g.transform();
    glm::vec3 centre = t.position(), scale = t.lossyScale();
    // A mirrored entity has a negative scale; without fabs its rectangle would hold no point.
    // Width 100 at scale -2 gives a half width of 100.
    glm::vec2 half = glm::vec2(std::fabs(g.size.x * scale.x), std::fabs(g.size.y * scale.y)) * 0.5f;
    return point.x >= centre.x - half.x && point.x <= centre.x + half.x && point.y >= centre.y - half.y &&
           point.y <= centre.y + half.y;
}

Button* CanvasInput::ButtonAt(glm::vec2 point) {
    Button* topmost = nullptr;
    for (Graphic& g : Canvas::Graphics()) {
        if (!Contains(g, point)) continue;
        Button* b = g.entity().GetComponent<Button>();
        // Later graphics lie on top, so the last match wins. A graphic without a clickable button
        // does not block those beneath it.
        if (b && b->IsClickable() && Canvas::Visible(g)) topmost = b;
    }
    return topmost;
}

bool CanvasInput::Claim(glm::vec2 at) {
    Button* b = ButtonAt(at);
    _pressed = Ref<Button>(b);
    return b != nullptr;
}

void CanvasInput::Release(glm::vec2 at) {
    Button* pressed = _pressed.Get();
    _pressed = {};
    // A press dragged off its button, or onto another, clicks nothing.
    if (pressed && ButtonAt(at) == pressed) pressed->Click();
}

}  // namespace engine
