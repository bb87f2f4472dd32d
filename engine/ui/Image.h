#pragma once
#include "engine/presentation/Sprite.h"
#include "engine/ui/Graphic.h"
#include <memory>

namespace engine {

// A sprite on screen. A filled image (`filled`) shows only the part `fillAmount` of its width,
// from the left; the amount is always kept within 0..1.
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    bool filled = false;

    void Fields(FieldVisitor& f) override;
    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1; not-a-number counts as 0.
    void SetFillAmount(float amount);

private:
    float _fillAmount = 1;
};

}  // namespace engine
