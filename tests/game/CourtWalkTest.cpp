#include "MatchFixture.h"
#include "engine/core/Mathf.h"
#include <gtest/gtest.h>

// The two characters face each other across the net: walking the same way in the world, one
// walks to its right and the other to its left, yet both turn to the same yaw; standing, each
// faces the net.
TEST(CourtWalk, EachCharacterTurnsTheWayItWalksAndFacesTheNetWhenThere) {
    struct Case {
        const char* who;
        float dx;
        bool right;  // the animator's "Right" while walking
        float walkYaw;
        float idleYaw;
    };
    const Case cases[] = {
        {"Player", 2, false, 91, 180},
        {"Player", -2, true, -90, 180},
        {"Opponent", 2, true, 91, 0},
        {"Opponent", -2, false, -90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who) + (c.dx > 0 ? " toward +x" : " toward -x"));
        MatchFixture match;
        match.Frames(1);
        const bool isPlayer = std::string(c.who) == "Player";
        if (isPlayer) {
            // Out of the player's reach, which would hold the player where it stands.
            match.player().showBar = false;
            match.BallAt({0, 1.2f, -5}, {0, 0, 0}, false).rb->isKinematic = true;
        }
        engine::Transform& body = isPlayer ? match.player().transform() : match.opponent().transform();
        const CourtWalk& walk = isPlayer ? match.player().walk : match.opponent().walk;
        glm::vec3 start = body.position();
        glm::vec3 mark = start + glm::vec3(c.dx, 0, 0);
        if (isPlayer) match.player().SetTarget(mark);
        else match.opponent().SetTarget(mark);

        match.Frames(5);
        EXPECT_TRUE(walk.moving());
        EXPECT_EQ(walk.right(), c.right);
        EXPECT_EQ(match.Anim(c.who).GetBool("Right"), c.right);
        EXPECT_EQ(walk.rotation(), c.walkYaw);

        match.Step(3);
        EXPECT_FALSE(walk.moving());
        EXPECT_NEAR(body.position().x, mark.x, 0.11f);
        EXPECT_EQ(walk.rotation(), c.idleYaw);
        // Long enough at the mark for the turn to have all but ended.
        glm::quat facing = engine::Mathf::Euler({body.eulerAngles().x, c.idleYaw, body.eulerAngles().z});
        EXPECT_GT(std::abs(glm::dot(body.rotation(), facing)), 0.999f);
    }
}
