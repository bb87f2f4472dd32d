/*
 * Maps between world space and the pixels of a perspective camera, and builds the matching view
 * and projection matrices. The size comes from targetTexture when one is set, else from the
 * screen, and feeds aspect(), which both point conversions and the projection use.
 * WorldToScreenPoint and ScreenPointToRay are inverse mappings, so a change to one needs the same
 * change in the other.
 */
#include "engine/presentation/Camera.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Camera::Fields(FieldVisitor& f) {
    f.Type("Camera");
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("backgroundColor", backgroundColor);
    f("targetTexture", targetTexture);
}

// The first untagged candidate is only remembered, because a tagged camera may still follow it.
Camera* Camera::main() {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return nullptr;
    Camera* first = nullptr;
    for (Camera& c : rt->ObjectsOfType<Camera>()) {
        if (!c.isActiveAndEnabled()) continue;
        if (c.entity().CompareTag("MainCamera")) return &c;
        if (!first) first = &c;
    }
    return first;
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? float(pixelWidth()) / float(h) : 1.0f;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    // Undoes the camera's position and rotation; the scale is left out, as in ViewMatrix.
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // On the camera's plane the point has no screen position; keep it finite, off to the side.
    float depth = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
    float ndcX = local.x / (depth * tanHalf * aspect());
    float ndcY = local.y / (depth * tanHalf);
    // With a 90 degree view on 100 x 100 pixels, local (1, 0, 2) gives ndcX 0.5 and the point (75,
    // 50, 2). z keeps its sign, so a point behind the camera is told by a negative z.
    return {(ndcX + 1) * 0.5f * pixelWidth(), (ndcY + 1) * 0.5f * pixelHeight(), local.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const Transform& t = transform();
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float ndcX = pixelWidth() > 0 ? 2 * screen.x / pixelWidth() - 1 : 0;
    float ndcY = pixelHeight() > 0 ? 2 * screen.y / pixelHeight() - 1 : 0;
    glm::vec3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1);
    Ray r;
    // local.z is 1 before normalizing, so scaling by nearClipPlane puts the origin exactly on the
    // near plane.
    r.origin = t.position() + t.rotation() * (local * nearClipPlane);
    r.direction = glm::normalize(t.rotation() * local);
    return r;
}

// Camera space here has x right, y up and z forward, matching the left-handed projection below.
glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::mat4 world = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
