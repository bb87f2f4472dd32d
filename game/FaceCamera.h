#pragma once
#include "engine/core/Behaviour.h"

// Keeps a flat effect turned toward the main camera.
class FaceCamera : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& f) override { f.Type("FaceCamera"); }
    void Update() override;
};
