#pragma once
#include "engine/core/Component.h"
#include <glm/glm.hpp>
#include <memory>

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

// A shape on an entity. Solid colliders on an entity with a RigidBody move with that body; the
// others are static and follow their transform when game code moves it. A trigger takes part in
// no contact: it reports every collider of a body that enters it (OnTriggerEnter, both sides).
//
// The surface material: when two colliders touch, the bouncier one decides the bounce (a ball's
// bounciness holds on any floor) and the friction is the geometric mean of the two (either one
// slippery makes the contact slippery).
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0};    // offset of the shape from the entity's origin, local axes
    float friction = 0.5f;  // Coulomb coefficient
    float bounciness = 0;   // rebound speed over impact speed, 0..1

    void Fields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The enabled body on the same entity, if any.
    RigidBody* attachedRigidBody() const;

    // The shape for the entity's world scale, centred on the collider's own origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // The size fields, so the world notices a change and rebuilds the shape.
    virtual glm::vec4 ShapeKey() const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* _world = nullptr;
};

}  // namespace engine
