/*
 * Joins an enabled collider to the runtime's physics world and takes it out on disable, with the
 * world keeping `_world` up to date.
 */
#include "engine/physics/Collider.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include <btBulletCollisionCommon.h>

namespace engine {

void Collider::Fields(FieldVisitor& f) {
    f("isTrigger", isTrigger);
    f("center", center);
    f("friction", friction);
    f("bounciness", bounciness);
}

void Collider::OnEnable() {
    // With no runtime or world yet nothing happens; PhysicsWorld::FixedStep picks such colliders
    // up on its first step.
    if (Runtime* r = Runtime::TryCurrent())
        if (PhysicsWorld* w = r->GetSystem<PhysicsWorld>()) w->Add(*this);
}

void Collider::OnDisable() {
    if (_world) _world->Remove(*this);
}

RigidBody* Collider::attachedRigidBody() const {
    RigidBody* b = entity().GetComponent<RigidBody>();
    return b && b->isActiveAndEnabled() ? b : nullptr;
}

}  // namespace engine
