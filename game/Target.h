#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimationController;
}

// The target the opponent carries in the bonus game; every return breaks it once more.
class Target : public engine::Behaviour {
public:
    engine::TemplateRef brokenTarget;
    engine::Ref<engine::AnimationController> anim;

    void Fields(engine::FieldVisitor& f) override;
    void Hit();
};
