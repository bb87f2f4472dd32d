#pragma once
#include "engine/core/Component.h"

namespace engine {

// Fades a whole panel: every Graphic on this entity and below is drawn with `alpha` (0..1).
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;  // buttons below take clicks only while every group above allows it

    void Fields(FieldVisitor& f) override;
};

}  // namespace engine
