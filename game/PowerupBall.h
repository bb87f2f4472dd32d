#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Player;
class PowerupBallSpawner;

// A power-up on the court: a ball the player struck that passes through it catches fire.
class PowerupBall : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& f) override { f.Type("PowerupBall"); }
    engine::Ref<Player> player;
    engine::Ref<PowerupBallSpawner> spawner;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void SetSpawner(PowerupBallSpawner* s);
};
