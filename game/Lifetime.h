#pragma once
#include "engine/core/Behaviour.h"

// Removes a short-lived effect `lifetime` seconds after it starts.
class Lifetime : public engine::Behaviour {
public:
    float lifetime = 1;

    void Fields(engine::FieldVisitor& f) override {
        f.Type("Lifetime");
        f("lifetime", lifetime);
    }
    void Start() override;
};
