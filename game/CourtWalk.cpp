#include "game/CourtWalk.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/ParticleSystem.h"
#include <cstring>

using engine::Mathf;

CourtWalk::CourtWalk(Facing facing) : _facing(facing), _rotation(facing.idleYaw) {}

void CourtWalk::Step(const Body& body, glm::vec3 target, glm::vec3 goal, bool held, bool turn) {
    if (target == glm::vec3(0)) return;
    float dt = engine::Time::deltaTime();
    glm::vec3 pos = body.transform.position();
    _moving = glm::distance(pos, target) > 0.1f && !held;
    if (_moving) {
        pos = Mathf::MoveTowards(pos, goal, body.speed * dt);
        body.transform.SetPosition(pos);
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
        // A body standing still keeps the rotation it had, and the angles of that rotation and
        // the turn they lead to are the same as last frame's: kept rather than worked out anew.
        const glm::quat now = body.transform.rotation();
        // Compared bit for bit: a zero of the other sign leads to other angles.
        if (std::memcmp(&now, &_turnFrom, sizeof now) != 0 || std::memcmp(&_rotation, &_turnYaw, sizeof _rotation) != 0) {
            glm::vec3 e = Mathf::EulerAngles(now);
            _turnGoal = Mathf::Euler({e.x, _rotation, e.z});
            _turnFrom = now;
            _turnYaw = _rotation;
        }
        body.transform.SetRotation(Mathf::Slerp(now, _turnGoal, dt * body.turnSpeed));
    }
}
