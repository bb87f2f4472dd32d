/*
 * Holds the fields shared by the screen elements and works out how far the canvas groups above one
 * fade it.
 */
#include "engine/ui/Graphic.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Graphic::Fields(FieldVisitor& f) {
    f("color", color);
    f("size", size);
}

float Graphic::GroupAlpha() const {
    float alpha = 1;
    for (const Entity* e = &entity(); e; e = e->transform().parent() ? &e->transform().parent()->entity() : nullptr)
        for (const auto& c : e->components())  // not GetComponents: this runs for every graphic every frame
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && !g->IsDestroyed() && g->enabled())
                alpha *= g->alpha < 0 ? 0 : (g->alpha > 1 ? 1 : g->alpha);
    return alpha;
}

}  // namespace engine
