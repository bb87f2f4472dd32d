#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Entity;
class RigidBody;

// One contact as seen by one of the two entities. The pointers are valid during the call only.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    RigidBody* rigidBody = nullptr;  // the other collider's body; nullptr for a static one
    glm::vec3 point{0};              // where they touched, world space
    glm::vec3 normal{0};             // unit, from the other collider toward this one
    glm::vec3 relativeVelocity{0};   // this body's velocity minus the other's, just before impact

    Entity& entity() const;  // the other entity
};

}  // namespace engine
