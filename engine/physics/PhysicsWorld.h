#pragma once
#include "engine/core/FrameSystem.h"
#include <glm/glm.hpp>
#include <memory>

namespace engine {

class Collider;
class RigidBody;

// The simulated world. It steps with the runtime's fixed step (game time only) and, after each
// step, calls OnCollisionEnter and OnTriggerEnter on the behaviours of both entities, once per
// entry. Bodies and colliders join it when they are enabled; a world added later takes in the
// ones already enabled at its first step.
//
// Fast bodies are swept (continuous detection), so a ball at match speed neither passes through
// a thin net or floor nor skips a small trigger volume.
class PhysicsWorld : public FrameSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    glm::vec3 gravity{0, -9.81f, 0};

    void FixedStep(float dt) override;

    // Called by the components; nothing else needs to.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);

    int bodyCount() const;
    int colliderCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
