/*
 * Drops balls onto the court of a whole match and checks the marks, points, camera shake and
 * ground marker that follow. Effects are counted by entity name and points are read from the
 * director. One frame runs before a ball is added so that the scene has started, and another after
 * it so that the ball's own Start has run before the test changes it.
 */
#include "MatchFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/presentation/Renderer.h"
#include <cmath>
#include <gtest/gtest.h>

TEST(Ball, GroundContactLeavesMarksAndJudgesThePlayersWrongSide) {
    struct Case {
        const char* what;
        float z;
        bool playerHit, inactive, flaming;
        int bounceMarks, wrongSide, cracks;
        int player, opponent;
        bool destroyed;
    };
    // The landing z decides: at 3.7 the player's shot leaves a mark, at 3.8 it costs the point and
    // the ball is destroyed. The limit binds the player's shots alone, so the opponent's ball at
    // 6.0 is in. A ball set inactive has had its point decided and changes no score.
    const Case cases[] = {
        {"player's shot short of 3.75 is in", 3.7f, true, false, false, 1, 0, 0, 0, 0, false},
        {"player's shot beyond 3.75 is out", 3.8f, true, false, false, 0, 1, 0, 0, 1, true},
        {"opponent's ball in the player's end", 6.0f, false, false, false, 1, 0, 0, 0, 0, false},
        {"decided ball: no mark, never out", 6.0f, true, true, false, 0, 0, 0, 0, 0, false},
        {"flaming ball wins the point", -5.0f, true, false, true, 0, 0, 1, 1, 0, true},
        {"decided flaming ball cracks the floor but scores no more", -5.0f, true, true, true, 0, 0, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchFixture match;
        match.Frames(1);
        Ball& ball = match.BallAt({0, 0.6f, c.z}, {0, -4, 0}, c.playerHit);
        ball.inactive = c.inactive;
        match.Frames(1);  // the ball's Start puts its flames out
        // Lit after that frame, or Start would put the flames out and the case would test a plain
        // ball.
        if (c.flaming) ball.Flames();
        // The step may destroy the ball and leave the plain reference dangling, so afterwards only
        // this Ref is asked.
        engine::Ref<Ball> ref(&ball);
        // Falling 0.6 at 4 per second takes about 0.15 s at most, which leaves half the step for
        // what the landing sets off.
        match.Step(0.3f);
        EXPECT_EQ(match.Count("BallEffect"), c.bounceMarks);
        EXPECT_EQ(match.Count("WrongSideEffect"), c.wrongSide);
        EXPECT_EQ(match.Count("BrokenFloor"), c.cracks);
        EXPECT_EQ(match.director().playerPoints, c.player);
        EXPECT_EQ(match.director().opponentPoints, c.opponent);
        EXPECT_EQ(!ref, c.destroyed);
    }
}

TEST(Ball, WrongSideStartsJustBeyondThreePointSevenFive) {
    // nextafter gives the very next float above 3.75, so the pair shows that the limit itself
    // still counts as in.
    for (float z : {3.75f, std::nextafter(3.75f, 4.0f)}) {
        SCOPED_TRACE(z);
        MatchFixture match;
        match.Frames(1);
        Ball& ball = match.BallAt({0, 0.15f, z}, {0, 0, 0}, true);
        // Held still so that z stays exactly as given and physics brings about no landing of its
        // own; a small drift would put the ball on the other side of the limit.
        ball.rb->isKinematic = true;
        match.Frames(1);
        engine::Collision landing;
        landing.collider = match.Find("Court/Floor")->GetComponent<engine::Collider>();
        ball.OnCollisionEnter(landing);
        match.Frames(1);
        bool out = z > 3.75f;
        EXPECT_EQ(match.Count("BallEffect"), out ? 0 : 1);
        EXPECT_EQ(match.Count("WrongSideEffect"), out ? 1 : 0);
        EXPECT_EQ(match.director().opponentPoints, out ? 1 : 0);
    }
}

TEST(Ball, FlamingLandingShakesTheCamera) {
    MatchFixture match;
    match.Frames(1);
    Ball& ball = match.BallAt({0, 0.6f, -5}, {0, -4, 0}, true);
    match.Frames(1);
    ball.Flames();
    EXPECT_TRUE(ball.flames->activeSelf());
    EXPECT_FALSE(ball.circle->entity().activeSelf());
    EXPECT_EQ(ball.anim->TriggerCount("Grow"), 1);
    EXPECT_EQ(ball.entity().GetComponent<engine::Renderer>()->sharedMaterial()->name, "FlameBall");
    glm::vec3 before = match.camera().transform().position();
    match.camera().camTarget.Reset();  // nothing pulls it back: only the shake moves it
    // The ball needs less than 0.6 / 4 = 0.15 s to touch the floor, so the landing falls within
    // this step.
    match.Step(0.15f);
    EXPECT_NE(match.camera().transform().position(), before);
}

TEST(Ball, MarkerShowsThePausedLookExactlyWhileTheBallIsHeld) {
    MatchFixture match;
    match.Frames(1);
    Ball& ball = match.BallAt({0, 2, 0}, {0, 0, 0}, false);
    ball.rb->isKinematic = true;
    match.Frames(1);
    EXPECT_TRUE(ball.circle->GetBool("Paused"));
    EXPECT_NEAR(ball.circle->transform().position().y, 0.0f, 0.05f);  // on the ground, under the ball
    // Letting go of the body is enough to clear the paused look by the next frame; the marker
    // needs no call of its own.
    ball.rb->isKinematic = false;
    match.Frames(1);
    EXPECT_FALSE(ball.circle->GetBool("Paused"));
}

TEST(Ball, EffectsRemoveThemselves) {
    MatchFixture match;
    match.Frames(1);
    match.BallAt({0, 0.6f, 6}, {0, -4, 0}, false);
    match.Step(0.3f);
    engine::Ref<engine::Entity> mark = match.Find("BallEffect");
    ASSERT_TRUE(mark);
    // The ball landed about 0.15 s into the first step, so the mark is some 1.15 s old after this
    // one and must still be there; 0.6 s later it has to be gone.
    match.Step(1.0f);
    EXPECT_TRUE(mark);
    match.Step(0.6f);
    EXPECT_FALSE(mark);
}
