/*
 * Registers the concrete physics components with the shared type registry; Collider itself is
 * abstract and is not among them.
 */
#include "engine/physics/PhysicsTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Instance();
    r.Add<RigidBody>();
    r.Add<BoxCollider>();
    r.Add<SphereCollider>();
    r.Add<CapsuleCollider>();
}

}  // namespace engine
