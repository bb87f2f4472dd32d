#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; the largest axis of the entity's scale scales it.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    void Fields(FieldVisitor& f) override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    glm::vec4 ShapeKey() const override { return {radius, 0, 0, 0}; }
};

}  // namespace engine
