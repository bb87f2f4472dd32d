#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimationController;
class Renderer;
}  // namespace engine

// The parts of a spectator that the crowd dresses and animates.
class Visitor : public engine::Behaviour {
public:
    engine::Ref<engine::AnimationController> anim;  // body: "Type", "CheeringType", "SadType", "Cheer", "Sad"
    engine::Ref<engine::AnimationController> eyes;
    engine::Ref<engine::Renderer> rend;  // slots: trousers, shirt, skin, shoes
    engine::Ref<engine::Entity> hat;

    void Fields(engine::FieldVisitor& f) override;
};
