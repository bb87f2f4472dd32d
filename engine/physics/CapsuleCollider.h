#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along the local axis `direction` (0 x, 1 y, 2 z): `height` is its
// full length, caps included, and never less than the diameter.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    void Fields(FieldVisitor& f) override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    glm::vec4 ShapeKey() const override { return {radius, height, float(direction), 0}; }
};

}  // namespace engine
