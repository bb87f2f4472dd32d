#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths along the local axes) around `center`, scaled with the entity.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1};

    void Fields(FieldVisitor& f) override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    glm::vec4 ShapeKey() const override { return {size, 0}; }
};

}  // namespace engine
