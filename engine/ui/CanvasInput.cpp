#include "engine/ui/CanvasInput.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include <cmath>

namespace engine {

bool CanvasInput::Contains(const Graphic& g, glm::vec2 point) {
    const Transform& t = g.transform();
    glm::vec3 centre = t.position(), scale = t.lossyScale();
    glm::vec2 half = glm::vec2(std::fabs(g.size.x * scale.x), std::fabs(g.size.y * scale.y)) * 0.5f;
    return point.x >= centre.x - half.x && point.x <= centre.x + half.x && point.y >= centre.y - half.y &&
           point.y <= centre.y + half.y;
}

Button* CanvasInput::ButtonAt(glm::vec2 point) {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return nullptr;
    auto graphics = rt->FindObjectsOfType<Graphic>();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic& g = **it;
        if (!g.isActiveAndEnabled() || !Contains(g, point)) continue;
        Button* b = g.entity().GetComponent<Button>();
        if (!b || !b->IsClickable()) continue;
        if (g.color.a * g.GroupAlpha() <= 0.01f) continue;
        return b;
    }
    return nullptr;
}

PointerState CanvasInput::Poll() {
    PointerState s = _inner.Poll();
    bool down = s.held && !_wasHeld, up = !s.held && _wasHeld;
    _wasHeld = s.held;
    if (down)
        if (Button* b = ButtonAt(s.position)) {
            _captured = true;
            _pressed = Ref<Button>(b);
        }
    if (!_captured) return s;
    if (up) {
        _captured = false;
        // A press dragged off its button, or onto another, clicks nothing.
        Button* b = ButtonAt(s.position);
        if (b && b == _pressed.Get()) b->Click();
        _pressed = {};
    }
    PointerState hidden = s;
    hidden.held = false;
    hidden.touchCount = 0;
    return hidden;
}

}  // namespace engine
