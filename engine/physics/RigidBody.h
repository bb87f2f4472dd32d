#pragma once
#include "engine/core/Component.h"
#include <glm/glm.hpp>

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,    // newtons, acting through the next step only
    Impulse,  // newton-seconds, at once
};

// Makes the entity's solid colliders one simulated body. The world writes the body's pose to
// the transform after every step and notices when game code moves the transform (the body is
// placed there). A kinematic body is not simulated: it follows its transform and keeps
// `velocity`, and moves off with it when it is released.
class RigidBody : public Component {
public:
    float mass = 1;  // kilograms
    float drag = 0;  // speed decays as e^(-drag t)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    // Read after a step, written by game code at any time; applied at the next step.
    glm::vec3 velocity{0};
    glm::vec3 angularVelocity{0};  // radians per second, world axes

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    void Fields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
    glm::vec3 _force{0};
    glm::vec3 _impulse{0};
};

}  // namespace engine
