#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/CourtWalk.h"
#include <glm/glm.hpp>
#include <string_view>

namespace engine {
class AnimationController;
class AudioSource;
class Image;
class ParticleSystem;
class RigidBody;
}  // namespace engine
class Ball;
class CameraMovement;
class EncouragingText;
class GameManager;
class RandomPitch;

// The player's character. It walks on its own; the player strikes: a touch freezes the ball in
// reach, a sideways swipe aims and strikes it. For a serve a power bar sets the speed.
class Player : public engine::Behaviour {
public:
    float speed = 0;
    float turnSpeed = 0;
    float ballRange = 0;  // depth distance within which the ball can be struck
    float force = 0;
    float upForce = 0;
    float moveRange = 0;  // largest lateral aim either side of the centre line
    float powerbarSpeedMin = 1, powerbarSpeedMax = 1;
    float powerbarMaxSlowdown = 1;
    engine::Ref<engine::AnimationController> anim;
    engine::Ref<engine::Transform> head;
    engine::Ref<engine::Transform> lookAt;
    engine::Ref<engine::ParticleSystem> moveParticles;
    engine::Ref<engine::Transform> ball;  // set by the director's serve
    engine::Ref<engine::AnimationController> indicator;
    engine::Ref<engine::AnimationController> rangeCircle;
    engine::Ref<engine::Image> indicatorFill;
    engine::Ref<engine::Transform> opponent;
    engine::Ref<engine::AudioSource> hitAudio, fireBallAudio;
    engine::Ref<RandomPitch> randomPitch;
    engine::Ref<engine::AnimationController> swipeLabel;
    engine::Ref<engine::Transform> arrowHolder;
    engine::Ref<engine::AnimationController> playerArrow;
    engine::Ref<engine::AnimationController> startPanel;
    engine::Ref<engine::Entity> gamePanel;
    engine::Ref<engine::Entity> scoreTexts;  // optional
    engine::Ref<engine::Entity> matchLabel;  // carries a Text
    engine::Ref<engine::Transform> racket;
    engine::TemplateRef brokenRacket;
    engine::Ref<engine::AnimationController> diamondEffect;
    engine::Ref<CameraMovement> cameraMovement;
    engine::Ref<EncouragingText> encouragingTexts;
    float maxDragTime = 0;
    float dragDistance = 0;      // pixels
    float swipeSensitivity = 0;  // world units per pixel

    bool showBar = false;  // serve permission, set by the director
    int swipeLabelCount = 0;
    glm::vec3 startPos{0};
    glm::vec3 startVelocity{0};
    float startTime = 0;
    float powerbarSpeed = 1;
    float delta = 1;
    bool max = false;
    float lastFillAmount = -1;  // bar level of a serve touch; -1 for a rally touch
    glm::vec3 target{0};        // zero: no target yet
    bool canShoot = false;
    bool shoot = true;
    engine::Ref<GameManager> manager;
    CourtWalk walk{{.rightIsPositiveX = false, .idleYaw = 180, .rightYaw = -90, .leftYaw = 91}};

    // A serve above this bar level is a power serve.
    static constexpr float powerServeLevel = 0.8f;
    // A serve above this level, outside a bonus game, earns a diamond.
    static constexpr float diamondServeLevel = 0.95f;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void Hit(glm::vec3 currentPos);
    void ResetShot();
    void ComboDone(Ball* ballScript);
    void SetTarget(glm::vec3 pos) { target = pos; }
    void SetBar(bool active) { showBar = active; }
    bool circleShown() const;

    engine::Routine ServeAnim(engine::Ref<engine::RigidBody> rb, glm::vec3 direction, bool powerShot);
    engine::Routine PowerBarMax();
    engine::Routine DisableShooting();

private:
    void PowerBar();
    void RangeCheck();
    void HandleTouch();
    engine::RigidBody* BallBody() const;
    Ball* BallScript() const;
    // The ball's script as last found, asked for every frame: the first live one of its
    // entity stays the first while it lives.
    mutable engine::Ref<Ball> _ballScript;
};
