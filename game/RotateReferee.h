#pragma once
#include "engine/core/Behaviour.h"

// The referee follows the ball in play with its gaze, without tilting.
class RotateReferee : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& f) override { f.Type("RotateReferee"); }
    void Update() override;
};
