/*
 * Builds a Bullet capsule from scaled radius and height: the radius takes the larger of the two
 * scales across the axis.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/core/FieldVisitor.h"
#include <btBulletCollisionCommon.h>

namespace engine {

void CapsuleCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f.Type("CapsuleCollider");
    f("radius", radius);
    f("height", height);
    f("direction", direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    int axis = direction < 0 || direction > 2 ? 1 : direction;
    glm::vec3 s = glm::abs(scale);
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::max(std::abs(radius) * across, 1e-4f);
    float length = std::abs(height) * s[axis];
    // Bullet's height leaves out the caps: radius 0.5 and height 2 at scale 1 give 1; a height
    // under the diameter gives 0.
    float straight = std::max(length - 2 * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

}  // namespace engine
