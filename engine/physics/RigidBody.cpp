/*
 * Gathers the pushes given to a body and enters or leaves the physics world as the component is
 * enabled or disabled.
 */
#include "engine/physics/RigidBody.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void RigidBody::Fields(FieldVisitor& f) {
    f.Type("RigidBody");
    f("mass", mass);
    f("drag", drag);
    f("angularDrag", angularDrag);
    f("useGravity", useGravity);
    f("isKinematic", isKinematic);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    // Calls add up: pushes of 3 and 4 along one axis leave 7.
    if (mode == ForceMode::Force) _force += force;
    else _impulse += force;
}

void RigidBody::OnEnable() {
    if (Runtime* r = Runtime::TryCurrent())
        if (PhysicsWorld* w = r->GetSystem<PhysicsWorld>()) w->Add(*this);
}

void RigidBody::OnDisable() {
    // A body that joined no world has nothing to leave.
    if (_world) _world->Remove(*this);
}

}  // namespace engine
