/*
 * Carries out one frame of walking for a character on court: it decides whether to move, takes the
 * step, then brings animator, dust and body yaw into line. Facing turns the left or right choice
 * into a yaw, and the chosen side is remembered between frames.
 */
#include "game/CourtWalk.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/ParticleSystem.h"

using engine::Mathf;

CourtWalk::CourtWalk(Facing facing) : _facing(facing), _rotation(facing.idleYaw) {}

void CourtWalk::Step(const Body& body, glm::vec3 target, glm::vec3 goal, bool held, bool turn) {
    if (target == glm::vec3(0)) return;
    float dt = engine::Time::deltaTime();
    glm::vec3 pos = body.transform.position();
    // Distance to the target decides whether to walk, while the goal only steers the step.
    _moving = glm::distance(pos, target) > 0.1f && !held;
    if (_moving) {
        pos = Mathf::MoveTowards(pos, goal, body.speed * dt);
        body.transform.SetPosition(pos);
        // The side is updated only while walking, so a standing character keeps its last one.
        _right = _facing.rightIsPositiveX ? target.x > pos.x : target.x < pos.x;
    }
    if (body.anim && body.anim->GetBool("Right") != _right) body.anim->SetBool("Right", _right);
    if (!_moving) {
        _rotation = _facing.idleYaw;
        if (body.dust && body.dust->isPlaying()) body.dust->Stop();
    } else {
        _rotation = _right ? _facing.rightYaw : _facing.leftYaw;
        if (body.dust && !body.dust->isPlaying()) body.dust->Play();
    }
    if (body.anim) body.anim->SetBool("Moving", _moving);
    if (turn) {
        glm::vec3 e = body.transform.eulerAngles();
        glm::quat goalTurn = Mathf::Euler({e.x, _rotation, e.z});
        // Each frame covers a share of the remaining turn: 0.02 s at a turnSpeed of 5 gives a
        // tenth.
        body.transform.SetRotation(Mathf::Slerp(body.transform.rotation(), goalTurn, dt * body.turnSpeed));
    }
}
