#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include <glm/glm.hpp>

// The match camera: follows its target from behind and above, turns with it, zooms while a
// serve is prepared, shakes on strokes and briefly looks elsewhere after a point. A scene may
// start it disabled to keep its opening view until the player's first stroke enables it.
class CameraMovement : public engine::Behaviour {
public:
    float distance = 0;  // the camera aims for the target's z minus this
    float height = 0;
    float smoothness = 0;
    float rotationForce = 0;  // yaw degrees per unit of the target's x
    float zoomHeightMultiplier = 1;
    engine::Ref<engine::Transform> camTarget;

    glm::vec3 velocity{0};

    void Fields(engine::FieldVisitor& f) override;
    void LateUpdate() override;

    engine::Routine Shake(float duration, float amount);
    void Zoom(bool zoomIn);
    void SwitchTargetTemp(engine::Ref<engine::Transform> newTarget, float duration, float smooth);
    engine::Routine Switch(engine::Ref<engine::Transform> newTarget, float duration, float smooth);
};
