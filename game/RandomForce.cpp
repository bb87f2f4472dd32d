/*
 * Scales the force by 0.7 to 1.4, then pushes the body on Awake along three components drawn
 * separately from -1 to 1.
 */
#include "game/RandomForce.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"

float RandomForce::GetRandom() { return engine::Random::Range(-1.0f, 1.0f); }

void RandomForce::Awake() {
    force *= engine::Random::Range(0.7f, 1.4f);
    float x = GetRandom(), y = GetRandom(), z = GetRandom();
    glm::vec3 direction(x, y, z);  // deliberately not normalised: pushes vary in strength too
    if (auto* body = entity().GetComponent<engine::RigidBody>()) body->AddForce(direction * force);
}
