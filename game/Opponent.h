#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/CourtWalk.h"
#include <glm/glm.hpp>
#include <string_view>

namespace engine {
class AnimationController;
class AudioSource;
class ParticleSystem;
}  // namespace engine
class RandomPitch;

// The computer opponent: walks to the player's aim, returns every ball that enters its reach
// close enough sideways, and serves when the director asks.
class Opponent : public engine::Behaviour {
public:
    float speed = 0;
    float turnSpeed = 0;
    engine::Ref<engine::AnimationController> anim;
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> lookAt;
    engine::Ref<engine::ParticleSystem> moveParticles;
    engine::Ref<engine::Transform> ball;  // set by the director's serve
    engine::Ref<engine::AnimationController> arrow;
    float force = 0;
    float upForce = 0;
    engine::Ref<engine::Transform> player;
    float moveRange = 0;
    engine::Ref<engine::Transform> servePoint;
    engine::Ref<engine::AudioSource> hitAudio;
    engine::Ref<RandomPitch> randomPitch;
    bool notRotating = false;
    bool followBall = false;

    glm::vec3 target{0};  // zero: no target yet
    bool justHit = false;
    glm::vec3 serveStart{0};
    CourtWalk walk{{.rightIsPositiveX = true, .idleYaw = 0, .rightYaw = 91, .leftYaw = -90}};

    // Largest sideways distance at which a ball in the reach volume is returned.
    static constexpr float reach = 1.3f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void HitBall(bool noFlame, engine::Ref<engine::Transform> spawnPosition);
    engine::Routine JustHit();
    void SetTarget(glm::vec3 pos) { target = pos; }
    void TriggerArrow();
};
