/*
 * Moves the camera after its target each frame and offers temporary effects on top: shaking,
 * zooming and a change of target. The effects work by changing the position, height, target or
 * smoothness that LateUpdate reads, so they show only through the follow step. Shake and Switch
 * are routines spread over several frames.
 */
#include "game/CameraMovement.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using engine::Mathf;

void CameraMovement::Fields(engine::FieldVisitor& f) {
    f.Type("CameraMovement");
    f("distance", distance);
    f("height", height);
    f("smoothness", smoothness);
    f("rotationForce", rotationForce);
    f("zoomHeightMultiplier", zoomHeightMultiplier);
    f("camTarget", camTarget);
}

void CameraMovement::LateUpdate() {
    if (!camTarget) return;
    float dt = engine::Time::deltaTime();
    glm::vec3 local = transform().localEulerAngles();
    // On first use the camera tilts down to look at the court.
    if (local.x < 37) {
        // The tilt grows 40 degrees a second and may overshoot slightly: at 0.02 s a frame it
        // gains 0.8, so from 0 it stops at 37.6 after 47 frames.
        local.x += 40 * dt;
        transform().SetLocalEulerAngles(local);
    }

    glm::vec3 t = camTarget->position();
    glm::vec3 desired(t.x, t.y + height, t.z - distance);
    // SmoothDamp keeps its speed in velocity between frames, so that field must persist.
    transform().SetPosition(Mathf::SmoothDamp(transform().position(), desired, velocity, smoothness, dt));

    glm::vec3 world = transform().eulerAngles();
    // Only yaw is replaced, which preserves the tilt built up above. With a rotationForce of 3, a
    // target at x 2 gives -174.
    transform().SetEulerAngles({world.x, t.x * rotationForce - 180, world.z});
}

engine::Routine CameraMovement::Shake(float duration, float amount) {
    float elapsed = 0;
    while (elapsed < duration) {
        glm::vec3 jolt(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                       engine::Random::Range(-1.0f, 1.0f));
        // Jolts add to the current position and are not undone here; the follow step draws the
        // camera back.
        transform().SetPosition(transform().position() + jolt * amount);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
}

// Zooming in and out must be paired, since each call scales the current height: with a multiplier
// of 0.5, 6 becomes 3 and then 6 again.
void CameraMovement::Zoom(bool zoomIn) {
    if (zoomIn) height *= zoomHeightMultiplier;
    else if (zoomHeightMultiplier != 0) height /= zoomHeightMultiplier;
}

void CameraMovement::SwitchTargetTemp(engine::Ref<engine::Transform> newTarget, float duration, float smooth) {
    StartRoutine(Switch(newTarget, duration, smooth));
}

engine::Routine CameraMovement::Switch(engine::Ref<engine::Transform> newTarget, float duration, float smooth) {
    // What this switch found is what it gives back, even if that was another switch's target.
    engine::Ref<engine::Transform> previousTarget = camTarget;
    float previousSmoothness = smoothness;
    camTarget = newTarget;
    smoothness = smooth;
    co_await engine::WaitForSeconds(duration);
    camTarget = previousTarget;
    // The switch's smoothness lasts one second longer than its target, so the way back glides too:
    // for a duration of 2, the target returns at 2 s and the smoothness at 3 s.
    co_await engine::WaitForSeconds(1.0f);
    smoothness = previousSmoothness;
}
