/*
 * Builds the Bullet sphere for a radius and an entity scale.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/core/FieldVisitor.h"
#include <btBulletCollisionCommon.h>

namespace engine {

void SphereCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f.Type("SphereCollider");
    f("radius", radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    // Signs are dropped: radius 0.5 at scale (-2, 1, 1) gives 1. The 1e-4 floor keeps a zero scale
    // from giving radius zero.
    glm::vec3 s = glm::abs(scale);
    float r = std::abs(radius) * std::max(s.x, std::max(s.y, s.z));
    return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
}

}  // namespace engine
