#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/presentation/RenderTexture.h"
#include <glm/glm.hpp>
#include <memory>

namespace engine {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its entity's forward axis (+z). Screen points are pixels,
// x to the right and y up from the bottom edge (as the pointer reports them), z the distance
// in front of the camera.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    std::shared_ptr<RenderTexture> targetTexture;  // draws there instead of the screen

    void Fields(FieldVisitor& f) override;

    // The enabled camera on an active entity tagged "MainCamera"; else the first enabled
    // camera; nullptr when there is none.
    static Camera* main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
};

}  // namespace engine
