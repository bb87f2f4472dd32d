#pragma once
#include "engine/core/Behaviour.h"

// One random push for an effect piece (racket splinters, target shards) when it appears.
class RandomForce : public engine::Behaviour {
public:
    float force = 0;

    void Fields(engine::FieldVisitor& f) override {
        f.Type("RandomForce");
        f("force", force);
    }
    void Awake() override;
    static float GetRandom();
};
