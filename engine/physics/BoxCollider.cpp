#include "engine/physics/BoxCollider.h"
#include "engine/core/FieldVisitor.h"
#include <btBulletCollisionCommon.h>

namespace engine {

void BoxCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f.Type("BoxCollider");
    f("size", size);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-4f));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet rounds box corners by its margin; keep it small so a thin net keeps its size.
    shape->setMargin(std::min(0.01f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return shape;
}

}  // namespace engine
