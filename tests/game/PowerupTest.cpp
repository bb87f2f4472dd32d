/*
 * Drives the powerup spawner inside a loaded match: when it places a ball, how often a random
 * attempt succeeds, and whose shots catch fire from it. Each case runs a frame before looking the
 * spawner up, then sets its public fields by hand to take chance out or measure it.
 */
#include "MatchFixture.h"
#include "engine/presentation/AudioSource.h"
#include "game/PowerupBallSpawner.h"
#include <gtest/gtest.h>

namespace {
PowerupBallSpawner& Spawner() { return *engine::FindObjectOfType<PowerupBallSpawner>(); }
}  // namespace

TEST(Powerup, PlacedAfterAPointAndNeverTwoAtOnce) {
    MatchFixture match;
    match.Frames(1);
    Spawner().chance = 1;
    match.player().showBar = false;
    match.director().WinPoint();
    match.Step(3.0f);
    ASSERT_EQ(match.Count("Powerup"), 1);
    glm::vec3 p = Spawner().ball->transform().position();
    EXPECT_LE(std::fabs(p.x - Spawner().transform().position().x), Spawner().range);
    EXPECT_EQ(p.z, Spawner().transform().position().z);
    // With `chance` at 1 each of these calls would place a ball if the one already there did not
    // prevent it.
    for (int i = 0; i < 5; ++i) Spawner().RandomSpawn();
    match.Frames(1);
    EXPECT_EQ(match.Count("Powerup"), 1);
}

TEST(Powerup, OneAttemptInChanceSucceeds) {
    struct Case {
        int chance;
        int low, high;  // placements out of 300 attempts
    };
    // Chance 3 should give about 300 / 3 = 100 placements and chance 10 about 30, so the bounds
    // leave room for random spread.
    const Case cases[] = {{0, 300, 300}, {1, 300, 300}, {3, 70, 130}, {10, 10, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        MatchFixture match;
        match.Frames(1);
        PowerupBallSpawner& s = Spawner();
        s.chance = c.chance;
        int placed = 0;
        for (int i = 0; i < 300; ++i) {
            s.RandomSpawn();
            if (s.ball) {
                ++placed;
                // Removed so that the next attempt starts with no ball placed.
                engine::Destroy(*s.ball);
            }
        }
        EXPECT_GE(placed, c.low);
        EXPECT_LE(placed, c.high);
    }
}

TEST(Powerup, OnlyAPlayersShotCatchesFire) {
    for (bool playerHit : {true, false}) {
        SCOPED_TRACE(playerHit ? "player's shot" : "opponent's return");
        MatchFixture match;
        match.Frames(1);
        PowerupBallSpawner& s = Spawner();
        s.chance = 1;
        s.range = 0;
        s.RandomSpawn();
        match.Frames(1);
        glm::vec3 at = s.ball->transform().position();
        // Two units away at 10 units a second, the shot arrives after about 0.2 s, within the step
        // below.
        Ball& b = match.BallAt(at + glm::vec3(0, 0, playerHit ? 2.0f : -2.0f), {0, 2, playerHit ? -10.0f : 10.0f}, playerHit);
        match.Frames(1);
        match.Step(0.3f);
        EXPECT_EQ(b.flaming(), playerHit);
        EXPECT_EQ(bool(s.ball), !playerHit);
        EXPECT_EQ(match.player().fireBallAudio->playCount(), playerHit ? 1 : 0);
    }
}
