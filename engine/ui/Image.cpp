/*
 * Stores a sprite element's settings and keeps its fill amount in range, for values read from data
 * too.
 */
#include "engine/ui/Image.h"
#include "engine/core/FieldVisitor.h"
#include <cmath>

namespace engine {

void Image::Fields(FieldVisitor& f) {
    Graphic::Fields(f);
    f.Type("Image");
    f("sprite", sprite);
    f("filled", filled);
    float amount = _fillAmount;
    f("fillAmount", amount);
    if (f.Reading()) SetFillAmount(amount);
}

void Image::SetFillAmount(float amount) {
    // Not-a-number fails both comparisons below and would pass through the clamp unchanged.
    if (std::isnan(amount)) amount = 0;
    _fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
}

}  // namespace engine
