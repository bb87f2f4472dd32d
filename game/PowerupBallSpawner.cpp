/*
 * RandomSpawn may place one power-up beside the spawner, unless the last one is still there.
 */
#include "game/PowerupBallSpawner.h"
#include "engine/core/Random.h"
#include "game/PowerupBall.h"
#include "engine/core/Runtime.h"

void PowerupBallSpawner::Fields(engine::FieldVisitor& f) {
    f.Type("PowerupBallSpawner");
    f("powerup", powerup);
    f("range", range);
    f("chance", chance);
}

void PowerupBallSpawner::RandomSpawn() {
    // With a chance of 4 the draw gives 0 to 3 and 0 places one; 1 or less skips the draw and
    // passes.
    int draw = chance <= 1 ? 0 : engine::Random::Range(0, chance);
    if (draw != 0) return;
    if (ball) return;
    glm::vec3 position = transform().position() + glm::vec3(1, 0, 0) * engine::Random::Range(-range, range);
    engine::Entity* made = powerup ? engine::Instantiate(powerup, position).OrLog() : nullptr;
    if (!made) return;
    ball = made;
    if (auto* p = made->GetComponent<PowerupBall>()) p->SetSpawner(this);
}
