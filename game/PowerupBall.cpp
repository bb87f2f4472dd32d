/*
 * Hands a ball the player struck to the player's ComboDone when it enters the trigger, then
 * destroys its own entity, whether or not a player was found.
 */
#include "game/PowerupBall.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/Ball.h"
#include "game/Player.h"
#include "game/PowerupBallSpawner.h"

void PowerupBall::Awake() { player = engine::FindObjectOfType<Player>(); }

void PowerupBall::SetSpawner(PowerupBallSpawner* s) { spawner = s; }

void PowerupBall::OnTriggerEnter(engine::Collider& other) {
    Ball* ball = other.entity().GetComponent<Ball>();
    if (!ball || !ball->playerHit) return;
    if (player) player->ComboDone(ball);
    engine::Destroy(entity());
}
