#include "MatchFixture.h"
#include "engine/presentation/AudioSource.h"
#include "game/FingerTrail.h"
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
        for (auto& s : trail->sprites) n += s->entity().activeSelf();
        return n;
    };
    EXPECT_EQ(shown(), 0);
    match.harness.input.Press({100, 100});
    match.Frames(1);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(trail->sprites[0]->position(), glm::vec3(100, 100, 0));
    match.harness.input.Move({120, 100});
    match.harness.input.Move({140, 100});
    match.Frames(2);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(trail->sprites[0]->position(), glm::vec3(140, 100, 0));
    EXPECT_EQ(trail->sprites[1]->position(), glm::vec3(120, 100, 0));
    match.Frames(20);
    EXPECT_EQ(shown(), int(trail->sprites.size()));
    match.harness.input.Release({140, 100});
    match.Frames(1);
    EXPECT_EQ(shown(), 0);
    match.harness.input.Press({10, 10});
    match.Frames(1);
    EXPECT_EQ(shown(), 1);
}

TEST(RandomPitch, EachStrokeSoundsWithinItsRange) {
    MatchFixture match;
    match.Frames(1);
    auto* pitch = match.Find("Player/Hit Audio")->GetComponent<RandomPitch>();
    auto* source = match.Find("Player/Hit Audio")->GetComponent<engine::AudioSource>();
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
    b.rb->isKinematic = true;
    match.Frames(1);
    glm::vec3 look = referee.forward();
    EXPECT_NEAR(look.y, 0.0f, 1e-4f);
    glm::vec3 toBall = glm::normalize(glm::vec3(0, referee.position().y, -4) - referee.position());
    EXPECT_NEAR(glm::dot(look, toBall), 1.0f, 1e-3f);
    b.inactive = true;
    b.transform().SetPosition({0, 3, 6});
    match.Frames(1);
    EXPECT_NEAR(glm::dot(referee.forward(), toBall), 1.0f, 1e-3f);  // a decided ball is not followed
}
