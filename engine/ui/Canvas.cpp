/*
 * Decides whether a graphic shows; an alpha of exactly kLeastAlpha does not.
 */
#include "engine/ui/Canvas.h"

namespace engine {

bool Canvas::Visible(const Graphic& g, float groupAlpha) {
    return g.isActiveAndEnabled() && g.color.a * groupAlpha > kLeastAlpha;
}

}  // namespace engine
