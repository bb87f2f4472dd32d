/*
 * Moves the computer's character, returns balls that enter its trigger volume and launches them
 * towards the player. Update walks it to the aim that Player::Hit passed through SetTarget, or
 * sideways after the ball when followBall is set. OnTriggerEnter judges the distance and hands a
 * reachable ball to HitBall, which picks a random aim, sends the player's character there and sets
 * the ball's velocity.
 */
#include "game/Opponent.h"
#include "game/RefCalls.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/ParticleSystem.h"
#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/Player.h"
#include "game/RandomPitch.h"
#include "game/Target.h"
#include <cmath>

void Opponent::Fields(engine::FieldVisitor& f) {
    f.Type("Opponent");
    f("speed", speed);
    f("turnSpeed", turnSpeed);
    f("anim", anim);
    f("head", head);
    f("lookAt", lookAt);
    f("moveParticles", moveParticles);
    f("arrow", arrow);
    f("force", force);
    f("upForce", upForce);
    f("player", player);
    f("moveRange", moveRange);
    f("servePoint", servePoint);
    f("hitAudio", hitAudio);
    f("randomPitch", randomPitch);
    f("notRotating", notRotating);
    f("followBall", followBall);
    f.Method("TriggerArrow", [this] { TriggerArrow(); });
}

void Opponent::Start() {
    if (moveParticles) moveParticles->Stop();
    // Height and depth are taken once here; LateUpdate then changes only the x of servePoint, so
    // it stays beside the walking character.
    if (servePoint) serveStart = servePoint->position();
}

void Opponent::TriggerArrow() { Trigger(arrow, "Play"); }

void Opponent::Update() {
    glm::vec3 goal = target;
    if (followBall && ball) {
        // Only the player's shots are followed, and only sideways.
        glm::vec3 pos = transform().position();
        // Standing still is the default: the goal is its own position unless the ball was last
        // struck by the player.
        goal = pos;
        Ball* b = ball->entity().GetComponent<Ball>();
        if (b && b->playerHit) goal = {ball->position().x, pos.y, pos.z};
    }
    walk.Step({transform(), anim, moveParticles, speed, turnSpeed}, target, goal, false, !notRotating);
}

void Opponent::LateUpdate() {
    if (head && lookAt) head->LookAt(lookAt->position());
    if (servePoint) servePoint->SetPosition({transform().position().x, serveStart.y, serveStart.z});
}

void Opponent::OnTriggerEnter(engine::Collider& other) {
    engine::Entity& e = other.entity();
    if (!e.CompareTag("Ball")) return;
    Ball* b = e.GetComponent<Ball>();
    if (!b || b->inactive || justHit) return;
    // With the character at x = 2, a ball at x = 3.1 is 1.1 away and is returned, while one at 3.4
    // is 1.4 away and passes.
    if (std::fabs(transform().position().x - e.transform().position().x) <= reach) {
        StartRoutine(JustHit());
        Trigger(anim, "Hit right");
        HitBall(false, nullptr);
        if (Target* t = entity().GetComponentInChildren<Target>()) {
            t->Hit();
            if (auto* manager = engine::FindObjectOfType<GameManager>()) manager->AddBonus();
        }
    } else if (engine::Random::Range(0, 2) == 0) {
        // Out of reach: half the time the character swings at it anyway.
        Trigger(anim, "Hit right");
    }
}

void Opponent::HitBall(bool noFlame, engine::Ref<engine::Transform> spawnPosition) {
    if (randomPitch) randomPitch->Set();
    Play(hitAudio);
    glm::vec3 aim(engine::Random::Range(-moveRange, moveRange), 0, player ? player->position().z : 0.0f);
    if (!ball) return;
    Ball* b = ball->entity().GetComponent<Ball>();
    // A flaming ball cannot be returned: it flies on and wins the point where it lands.
    if (b && b->flaming() && !noFlame) return;
    // Clearing this stops Update from following the ball back to the player. A flaming ball that
    // left above keeps its flag and its velocity.
    if (b) b->playerHit = false;
    glm::vec3 direction = glm::normalize(aim - transform().position());
    if (player)
        if (auto* p = player->entity().GetComponent<Player>()) p->SetTarget(aim);
    // Without a spawnPosition even a rally return starts from servePoint, not from where the ball
    // entered the volume.
    if (spawnPosition) ball->SetPosition(spawnPosition->position());
    else if (servePoint) ball->SetPosition(servePoint->position());
    if (auto* rb = ball->entity().GetComponent<engine::RigidBody>()) rb->velocity = direction * force + glm::vec3(0, upForce, 0);
}

// While justHit is set, OnTriggerEnter ignores balls, so one ball touching the volume twice within
// a second is returned once.
engine::Routine Opponent::JustHit() {
    justHit = true;
    co_await engine::WaitForSeconds(1.0f);
    justHit = false;
}
