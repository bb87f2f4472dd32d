#pragma once
#include "engine/core/Behaviour.h"

// Drifts its entity along its own up axis (rising score texts and sparks).
class MoveUp : public engine::Behaviour {
public:
    float speed = 0;

    void Fields(engine::FieldVisitor& f) override {
        f.Type("MoveUp");
        f("speed", speed);
    }
    void Update() override;
};
