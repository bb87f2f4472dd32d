#pragma once

namespace engine {

// Makes RigidBody, BoxCollider, SphereCollider and CapsuleCollider known to scene data.
void RegisterPhysicsTypes();

}  // namespace engine
