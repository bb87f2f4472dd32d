/*
 * Turns the referee each frame towards an active ball, or leaves it as it is when there is none.
 */
#include "game/RotateReferee.h"
#include "engine/core/Runtime.h"
#include "game/Ball.h"

void RotateReferee::Update() {
    Ball* inPlay = nullptr;
    for (Ball& b : engine::ObjectsOfType<Ball>())
        if (!b.inactive) inPlay = &b;
    if (!inPlay) return;
    glm::vec3 ball = inPlay->transform().position();
    glm::vec3 own = transform().position();
    // A ball straight above or below gives no horizontal direction to look along.
    if (ball.x == own.x && ball.z == own.z) return;
    transform().LookAt(glm::vec3(ball.x, own.y, ball.z));
}
