#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

// Places at most one power-up ball at a random lateral spot of the court between points.
class PowerupBallSpawner : public engine::Behaviour {
public:
    engine::TemplateRef powerup;
    float range = 0;  // largest lateral offset from the spawner
    int chance = 1;   // one attempt in `chance` places a power-up

    engine::Ref<engine::Entity> ball;  // the live power-up, if any

    void Fields(engine::FieldVisitor& f) override;
    void RandomSpawn();
};
