/*
 * Reaches the other entity through `collider`, which must be set.
 */
#include "engine/physics/Collision.h"
#include "engine/physics/Collider.h"

namespace engine {

Entity& Collision::entity() const { return collider->entity(); }

}  // namespace engine
