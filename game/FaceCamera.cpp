/*
 * Aims the entity every frame along the line from itself to the camera, and leaves it alone while
 * there is no main camera.
 */
#include "game/FaceCamera.h"
#include "engine/presentation/Camera.h"

void FaceCamera::Update() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    glm::vec3 own = transform().position();
    // This point lies beyond the camera on the same line: with own at 0 and the camera at 5 it is
    // 10.
    transform().LookAt(2.0f * cam->transform().position() - own);
}
