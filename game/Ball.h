#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include <memory>

namespace engine {
class AnimationController;
class Material;
class RigidBody;
}  // namespace engine

// The ball of one serve: who struck it last, whether it still counts, its marks on the ground,
// the wrong-side call and the flaming ball.
class Ball : public engine::Behaviour {
public:
    engine::Ref<engine::RigidBody> rb;
    engine::TemplateRef ballEffect;
    float offset = 0;  // the ball's radius: from its centre down to the ground
    engine::Ref<engine::AnimationController> circle;
    engine::Ref<engine::Entity> flames;
    std::shared_ptr<engine::Material> flameMat;
    engine::Ref<engine::AnimationController> anim;
    engine::TemplateRef brokenFloor;
    engine::TemplateRef wrongSideEffect;

    bool inactive = false;
    bool playerHit = false;

    // Depth beyond which a shot of the player's comes down on the player's own end.
    static constexpr float wrongSideZ = 3.75f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& collision) override;

    void Flames();
    void Out();
    void SetLastHit(bool hitByPlayer) { playerHit = hitByPlayer; }
    bool GetLastHit() const { return playerHit; }
    bool flaming() const;
};
