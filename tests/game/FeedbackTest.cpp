/*
 * Checks the feedback around the match: the finger trail, the pitch of strokes, the referee's gaze
 * and the short-lived effects. A test builds its own match scene and runs one frame before it
 * looks components up. It then drives them through the scripted pointer, a placed ball or a direct
 * call, and reads the result from public fields and transforms after further frames.
 */
#include "MatchFixture.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/Camera.h"
#include "game/FingerTrail.h"
#include "game/Lifetime.h"
#include "game/RandomPitch.h"
#include "game/RotateReferee.h"
#include <gtest/gtest.h>

TEST(FingerTrail, OneMoreSpriteAFrameWhileHeldAllGoneOnRelease) {
    MatchFixture match;
    match.Frames(1);
    auto* trail = engine::FindObjectOfType<FingerTrail>();
    ASSERT_NE(trail, nullptr);
    auto shown = [&] {
        int n = 0;
        // activeSelf counts as 0 or 1, so the sum is the number of sprites switched on.
        for (auto& s : trail->sprites) n += s->entity().activeSelf();
        return n;
    };
    EXPECT_EQ(shown(), 0);
    // Away from the start panel's buttons, whose presses never reach the game.
    match.harness.input.Press({200, 300});
    match.Frames(1);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(trail->sprites[0]->position(), glm::vec3(200, 300, 0));
    // The two moves are taken on separate frames. The newest position therefore ends up in sprite
    // 0 (x 240) and the one before it shifts to sprite 1 (x 220).
    match.harness.input.Move({220, 300});
    match.harness.input.Move({240, 300});
    match.Frames(2);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(trail->sprites[0]->position(), glm::vec3(240, 300, 0));
    EXPECT_EQ(trail->sprites[1]->position(), glm::vec3(220, 300, 0));
    // With one more sprite a frame, 3 + 20 gives at most 23, so the whole trail shows only if it
    // holds no more than that. A longer trail needs more frames here.
    match.Frames(20);
    EXPECT_EQ(shown(), int(trail->sprites.size()));
    match.harness.input.Release({240, 300});
    match.Frames(1);
    EXPECT_EQ(shown(), 0);
    // A new touch has to begin again at one sprite, with nothing left from the previous drag.
    match.harness.input.Press({10, 10});
    match.Frames(1);
    EXPECT_EQ(shown(), 1);
}

TEST(RandomPitch, EachStrokeSoundsWithinItsRange) {
    MatchFixture match;
    match.Frames(1);
    auto* pitch = match.Find("Player/Hit Audio")->GetComponent<RandomPitch>();
    auto* source = match.Find("Player/Hit Audio")->GetComponent<engine::AudioSource>();
    // A negative value marks that no pitch has been recorded yet; the first one drawn replaces it
    // and the later ones are compared with it.
    float first = -1;
    bool varied = false;
    for (int i = 0; i < 20; ++i) {
        pitch->Set();
        EXPECT_GE(source->pitch, pitch->min);
        EXPECT_LE(source->pitch, pitch->max);
        if (first < 0) first = source->pitch;
        varied |= source->pitch != first;
    }
    EXPECT_TRUE(varied);
}

TEST(Referee, FollowsTheBallInPlayWithoutTilting) {
    MatchFixture match;
    match.Frames(1);
    auto& referee = engine::FindObjectOfType<RotateReferee>()->transform();
    glm::quat before = referee.rotation();
    match.Frames(2);
    EXPECT_EQ(referee.rotation(), before);  // no ball yet
    Ball& b = match.BallAt({0, 3, -4}, {0, 0, 0}, false);
    // Kinematic keeps the ball at its place, so the direction expected below stays exact.
    b.rb->isKinematic = true;
    match.Frames(1);
    glm::vec3 look = referee.forward();
    EXPECT_NEAR(look.y, 0.0f, 1e-4f);
    // The ball's height is replaced by the referee's own, which leaves the purely horizontal
    // direction the referee should face.
    glm::vec3 toBall = glm::normalize(glm::vec3(0, referee.position().y, -4) - referee.position());
    EXPECT_NEAR(glm::dot(look, toBall), 1.0f, 1e-3f);
    b.inactive = true;
    b.transform().SetPosition({0, 3, 6});
    match.Frames(1);
    EXPECT_NEAR(glm::dot(referee.forward(), toBall), 1.0f, 1e-3f);  // a decided ball is not followed
}

TEST(Effects, RemoveThemselvesAfterTheirLifetime) {
    for (const char* name : {"BallEffect", "BrokenFloor", "BrokenRacket", "BrokenTarget", "WrongSideEffect"}) {
        SCOPED_TRACE(name);
        MatchFixture match;
        match.Frames(1);
        engine::Entity* effect = engine::Instantiate(engine::TemplateRef{name}, {0, 0.5f, 0}, glm::quat(1, 0, 0, 0)).value();
        ASSERT_NE(effect, nullptr);
        auto* life = effect->GetComponent<Lifetime>();
        ASSERT_NE(life, nullptr);
        // The effect must still be there 0.1 s before its lifetime ends and be gone 0.1 s after,
        // which leaves some frames of slack on both sides.
        match.Step(life->lifetime - 0.1f);
        EXPECT_EQ(match.Count(name), 1);
        match.Step(0.2f);
        EXPECT_EQ(match.Count(name), 0);
    }
}

TEST(Effects, PiecesFlyApartAndTheLabelRisesFacingTheCamera) {
    MatchFixture match;
    match.Frames(1);
    engine::Entity* racket = engine::Instantiate(engine::TemplateRef{"BrokenRacket"}, {0, 1, 0}, glm::quat(1, 0, 0, 0)).value();
    engine::Entity* label = engine::Instantiate(engine::TemplateRef{"WrongSideEffect"}, {1, 0, 3}, glm::quat(1, 0, 0, 0)).value();
    ASSERT_TRUE(racket && label);
    match.Frames(1);
    std::vector<glm::vec3> pushes;
    for (auto* body : racket->GetComponentsInChildren<engine::RigidBody>()) pushes.push_back(body->velocity);
    // The checks below index the first two pieces, so fewer than two must end the test here.
    ASSERT_GE(pushes.size(), 2u);
    EXPECT_GT(glm::length(pushes[0]), 0.0f);
    EXPECT_NE(pushes[0], pushes[1]);  // each piece its own push

    engine::Transform& text = *label->transform().Find("Label");
    // The height is copied because the transform is live and changes during the step.
    float y = text.position().y;
    match.Step(0.5f);
    EXPECT_GT(text.position().y, y + 0.2f);
    // This is the direction from the label to the camera; a dot product of 1 means the label's
    // forward axis points along it.
    glm::vec3 toCamera = glm::normalize(engine::Camera::main()->transform().position() - text.position());
    EXPECT_NEAR(glm::dot(text.forward(), toCamera), 1.0f, 1e-3f);
}
