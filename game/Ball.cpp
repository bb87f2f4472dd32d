/*
 * Ground contacts are turned into the rally's outcome here, and GameManager is looked up only when
 * there is something to report. Flames changes what the next contact means: the ball then wins the
 * point instead of being judged by where it landed. Once `inactive` is set, contacts no longer
 * score.
 */
#include "game/Ball.h"
#include "game/RefCalls.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/Material.h"
#include "engine/presentation/Renderer.h"
#include "game/GameManager.h"

namespace {
// Aim points lie on the ground, so the court's surface is at height 0; the marker sits just
// above it.
constexpr float markerHeight = 0.01f;
}  // namespace

void Ball::Fields(engine::FieldVisitor& f) {
    f.Type("Ball");
    f("rb", rb);
    f("ballEffect", ballEffect);
    f("offset", offset);
    f("circle", circle);
    f("flames", flames);
    f("flameMat", flameMat);
    f("anim", anim);
    f("brokenFloor", brokenFloor);
    f("wrongSideEffect", wrongSideEffect);
}

// Flames must run after this, or its effect would be hidden again and flaming() would stay false.
void Ball::Start() { Show(flames, false); }

void Ball::Update() {
    if (!circle) return;
    bool held = rb && rb->isKinematic;
    if (circle->GetBool("Paused") != held) circle->SetBool("Paused", held);
    glm::vec3 p = transform().position();
    circle->transform().SetPosition({p.x, markerHeight, p.z});
}

bool Ball::flaming() const { return flames && flames->activeInHierarchy(); }

// The flaming case comes first because it ignores both the landing place and the last striker, and
// still breaks the floor when the ball is inactive.
void Ball::OnCollisionEnter(engine::Collision& collision) {
    if (!collision.entity().CompareTag("Ground")) return;
    glm::vec3 p = transform().position();
    if (flaming()) {
        if (brokenFloor) engine::Instantiate(brokenFloor, p - glm::vec3(0, 4 * offset, 0)).OrLog();
        // The rally of an inactive ball has been decided already: it cracks the floor but
        // must not score a second time.
        if (!inactive)
            if (auto* manager = engine::FindObjectOfType<GameManager>()) manager->FireBall();
        engine::Destroy(entity());
        return;
    }
    if (inactive) return;
    // A player's shot landing at z = 4 is out, since 4 > 3.75; the opponent's shot landing there
    // just leaves a mark.
    if (playerHit && p.z > wrongSideZ) {
        Out();
        return;
    }
    if (ballEffect) engine::Instantiate(ballEffect, p - glm::vec3(0, offset, 0)).OrLog();
}

void Ball::Out() {
    if (wrongSideEffect) engine::Instantiate(wrongSideEffect, transform().position() - glm::vec3(0, offset, 0)).OrLog();
    if (auto* manager = engine::FindObjectOfType<GameManager>()) manager->Out();
    engine::Destroy(entity());
}

void Ball::Flames() {
    Show(flames, true);
    if (auto* renderer = entity().GetComponent<engine::Renderer>(); renderer && flameMat) renderer->SetSharedMaterial(flameMat);
    if (circle) circle->entity().SetActive(false);
    Trigger(anim, "Grow");
}
