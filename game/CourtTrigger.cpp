/*
 * Reports a ball that still counts to the match manager when it enters this volume, saying whether
 * the volume is the net.
 */
#include "game/CourtTrigger.h"
#include "engine/physics/Collider.h"
#include "game/Ball.h"
#include "game/GameManager.h"

void CourtTrigger::Fields(engine::FieldVisitor& f) {
    f.Type("CourtTrigger");
    f("manager", manager);
    f("net", net);
}

void CourtTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::Entity& e = other.entity();
    if (!e.CompareTag("Ball")) return;
    Ball* ball = e.GetComponent<Ball>();
    // A decided ball may still roll through, and must not be reported.
    if (!ball || ball->inactive || !manager) return;
    manager->CourtTriggered(net);
}
