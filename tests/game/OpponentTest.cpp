/*
 * Checks how the opponent answers the player's shots: its reach, its cool-down, balls it cannot
 * return, and how it walks. Most tests send a ball toward it with ShotAt, let about half a second
 * pass, and then read who hit the ball last, its direction and the swing count. A return shows as
 * playerHit turning false and the ball flying toward positive z. A swing alone proves no return,
 * because the opponent also swings at balls it misses.
 */
#include "MatchFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/presentation/AudioSource.h"
#include "engine/storage/PlayerPrefs.h"
#include "meta/GameKeys.h"
#include <gtest/gtest.h>

namespace {
// A player's shot on its way into the opponent's reach, `side` units to its side.
Ball& ShotAt(MatchFixture& match, float side) { return match.BallAt({side, 1.2f, -4}, {0, 1, -12}, true); }
// Counts swings since the scene was loaded, whether or not they met the ball.
int Swings(MatchFixture& match) { return match.Anim("Opponent").TriggerCount("Hit right"); }
}  // namespace

TEST(Opponent, ReturnsBallsWithinItsSidewaysReach) {
    struct Case {
        float side;
        bool returned;
    };
    // The reach is inclusive: 1.3 to either side is returned, 1.31 is not.
    const Case cases[] = {{0, true}, {1.3f, true}, {-1.3f, true}, {1.31f, false}, {-1.31f, false}, {2.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        MatchFixture match;
        match.Frames(1);
        Ball& ball = ShotAt(match, c.side);
        match.Step(0.5f);
        EXPECT_EQ(!ball.playerHit, c.returned);
        EXPECT_EQ(ball.rb->velocity.z > 0, c.returned);
        // The cool-down lasts a second, so it is still running when the half second is over.
        EXPECT_EQ(match.opponent().justHit, c.returned);
        if (c.returned) {
            EXPECT_EQ(Swings(match), 1);
            // The player's character is sent to where the ball will come.
            EXPECT_EQ(match.player().target.z, match.player().transform().position().z);
            // The place the player is sent to must lie within the opponent's own range of
            // movement.
            EXPECT_LE(std::fabs(match.player().target.x), match.opponent().moveRange);
        }
    }
}

TEST(Opponent, SwingsAtAboutHalfOfTheBallsOutOfReach) {
    int swings = 0;
    const int tries = 40;
    // Another seed for each try varies the random choice, while the whole series stays repeatable.
    for (int seed = 1; seed <= tries; ++seed) {
        MatchFixture match("Match", {}, uint64_t(seed));
        match.Frames(1);
        ShotAt(match, 1.31f);
        match.Step(0.5f);
        swings += Swings(match);
    }
    // Of 40 tries, 11 to 29 swings pass. The band is wide because the seeds give a random sample,
    // not an exact half.
    EXPECT_GT(swings, tries / 4);
    EXPECT_LT(swings, tries * 3 / 4);
}

TEST(Opponent, IgnoresBallsForOneSecondAfterEachStroke) {
    struct Case {
        float after;  // seconds since the previous return
        bool returned;
    };
    const Case cases[] = {{0.5f, false}, {0.8f, false}, {1.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        MatchFixture match;
        match.Frames(1);
        Opponent& o = match.opponent();
        // Starting the routine directly stands in for a previous return, without a ball that could
        // disturb the count.
        o.StartRoutine(o.JustHit());
        // The shot takes about a quarter of a second to reach the volume.
        match.Step(c.after - 0.25f);
        // The sounds so far are subtracted below, so only the stroke at this shot counts.
        int sounds = o.hitAudio->playCount();
        Ball& ball = ShotAt(match, 0);
        match.Step(0.5f);
        EXPECT_EQ(!ball.playerHit, c.returned);
        EXPECT_EQ(Swings(match), c.returned ? 1 : 0);
        EXPECT_EQ(o.hitAudio->playCount() - sounds, c.returned ? 1 : 0);
    }
}

TEST(Opponent, CannotReturnAFlamingBallButStillSwingsAtIt) {
    for (const char* scene : {"Match", "Bonus"}) {
        SCOPED_TRACE(scene);
        MatchFixture match(scene);
        match.Frames(1);
        Ball& ball = ShotAt(match, 0.5f);
        // A new ball puts its fire out when it starts, so it needs this frame before it can be
        // lit.
        match.Frames(1);
        ball.Flames();
        match.Step(0.4f);
        EXPECT_TRUE(ball.playerHit);
        EXPECT_LT(ball.rb->velocity.z, 0.0f);  // flies on
        EXPECT_EQ(Swings(match), 1);
        EXPECT_EQ(match.opponent().hitAudio->playCount(), 1);
        EXPECT_TRUE(match.opponent().justHit);
        bool bonus = std::string(scene) == "Bonus";
        // In the bonus scene the diamond is paid for hitting the opponent's target, even though
        // the ball is not returned.
        EXPECT_EQ(match.director().bonusDiamonds, bonus ? 1 : 0);
        if (bonus) {
            EXPECT_EQ(match.Anim("Opponent/Target").TriggerCount("Hit"), 1);
        }
    }
}

TEST(Opponent, EveryReturnLeavesFromItsServePoint) {
    MatchFixture match;
    match.Frames(1);
    Opponent& o = match.opponent();
    o.transform().SetPosition({1.0f, 0, -8});
    match.Frames(1);  // the serve point follows the character sideways
    Ball& ball = ShotAt(match, 1.5f);
    engine::Ref<Ball> ref(&ball);
    bool seen = false;
    // Stepping single frames catches the ball in the first frame after the stroke, before it has
    // flown far from where it left.
    for (int i = 0; i < 40 && !seen; ++i) {
        match.Frames(1);
        if (!ref->playerHit) {
            seen = true;
            glm::vec3 p = ref->transform().position();
            EXPECT_NEAR(p.x, 1.0f + 0.3f, 0.3f);  // left from near the serve point, not where it came in
            EXPECT_GT(p.z, -7.3f);
        }
    }
    // Without this the test would pass when no return happened, since the position checks would
    // never run.
    EXPECT_TRUE(seen);
}

TEST(Opponent, ADecidedBallIsIgnored) {
    MatchFixture match;
    match.Frames(1);
    Ball& ball = ShotAt(match, 0);
    // The ball is decided before its first frame, so the opponent never meets it in play.
    ball.inactive = true;
    match.Step(0.5f);
    EXPECT_EQ(Swings(match), 0);
    EXPECT_TRUE(ball.playerHit);
}

TEST(Opponent, WalksToThePlayersAimAndFacesThePlayerWhenThere) {
    MatchFixture match;
    match.Frames(1);
    Opponent& o = match.opponent();
    o.SetTarget({2.0f, 0, -8});
    match.Frames(2);
    EXPECT_TRUE(o.walk.moving());
    EXPECT_TRUE(o.walk.right());
    EXPECT_TRUE(match.Anim("Opponent").GetBool("Moving"));
    // This is the time to walk 2 units at the character's speed, plus 0.2 s of slack.
    match.Step(2.0f / o.speed + 0.2f);
    EXPECT_FALSE(o.walk.moving());
    // The walk may end slightly short of its target, hence the tolerance of 0.11.
    EXPECT_NEAR(o.transform().position().x, 2.0f, 0.11f);
    EXPECT_EQ(o.walk.rotation(), 0);
}

TEST(Opponent, BonusReturnsBreakTheTargetAndPayADiamond) {
    MatchFixture match("Bonus");
    match.Frames(1);
    ShotAt(match, 0);
    match.Step(0.5f);
    // One return gives one hit on the target, one set of broken pieces and one diamond.
    EXPECT_EQ(match.Anim("Opponent/Target").TriggerCount("Hit"), 1);
    EXPECT_EQ(match.Count("BrokenTarget"), 1);
    EXPECT_EQ(match.director().bonusDiamonds, 1);
    EXPECT_TRUE(match.Find("Canvas/Diamonds Label")->activeSelf());
}

TEST(Opponent, FollowingTheBallTracksOnlyThePlayersShots) {
    struct Case {
        bool playerHit;
        float expectedX;  // relative to where the character stood
    };
    // Ball 2 to the left of the character, target 2 to its right.
    const Case cases[] = {{true, 2.0f}, {false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerHit);
        MatchFixture match;
        match.Frames(1);
        Opponent& o = match.opponent();
        o.followBall = true;
        glm::vec3 start = o.transform().position();
        Ball& b = match.BallAt({start.x + 2, 1.2f, 3}, {0, 0, 0}, c.playerHit);
        // The ball hangs still, so the character has a fixed x to line up with.
        b.rb->isKinematic = true;
        // The target lies opposite the ball, so the final position tells which of the two was
        // followed. After an opponent's hit it follows neither and stays where it stood.
        o.SetTarget(start - glm::vec3(2, 0, 0));
        match.Step(2.0f);
        EXPECT_NEAR(o.transform().position().x - start.x, c.expectedX, 0.05f);
        EXPECT_EQ(o.transform().position().z, start.z);
        EXPECT_TRUE(o.walk.moving());  // by the distance to its target, wherever it stands
        EXPECT_TRUE(match.Anim("Opponent").GetBool("Moving"));
    }
}
