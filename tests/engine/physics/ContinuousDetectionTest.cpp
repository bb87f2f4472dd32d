#include "PhysicsFixture.h"
#include <gtest/gtest.h>
#include <ostream>

using namespace engine;

namespace {

struct ShotCase {
    const char* name;
    glm::vec3 start;
    glm::vec3 velocity;
    glm::vec3 wallPosition;
    glm::vec3 wallSize;
    int axis;        // the axis the ball must not cross the wall along
    float wallSide;  // sign of the side the ball starts on
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class ContinuousDetectionTest : public ::testing::TestWithParam<ShotCase> {};

// A ball at match speed against a thin net or floor stops on its own side and reports the hit.
TEST_P(ContinuousDetectionTest, FastBallDoesNotPassThroughThinWall) {
    const ShotCase c = GetParam();
    PhysicsFixture f;
    Entity& wall = f.Box("Wall", c.wallPosition, c.wallSize);
    Entity& ball = f.Ball(c.start, 0.5f, 0.1f);
    RigidBody& rb = PhysicsFixture::Body(ball);
    rb.useGravity = false;
    rb.velocity = c.velocity;
    for (int i = 0; i < 30; ++i) {
        f.h.Frame();
        float offset = ball.transform().position()[c.axis] - c.wallPosition[c.axis];
        ASSERT_GT(offset * c.wallSide, 0) << "through the wall after frame " << i;
    }
    ASSERT_EQ(PhysicsFixture::Log(ball).collisions.size(), 1u);
    EXPECT_EQ(PhysicsFixture::Log(ball).collisions[0].other, "Wall");
    ASSERT_EQ(PhysicsFixture::Log(wall).collisions.size(), 1u);
    EXPECT_EQ(PhysicsFixture::Log(wall).collisions[0].other, "Ball");
    EXPECT_EQ(PhysicsFixture::Log(wall).collisions[0].collision.rigidBody, &rb);
    // The rebound goes back the way it came.
    EXPECT_LT(glm::dot(rb.velocity, c.velocity), 0);
}

INSTANTIATE_TEST_SUITE_P(Shots, ContinuousDetectionTest,
                         ::testing::Values(ShotCase{"net25", {0, 0.5f, 6}, {0, 0, -25}, {0, 0.5f, 0}, {10, 1, 0.02f}, 2, 1},
                                           ShotCase{"net40", {0.3f, 0.4f, 8}, {0, 0, -40}, {0, 0.5f, 0}, {10, 1, 0.02f}, 2, 1},
                                           ShotCase{"netSlanted", {-3, 0.5f, 8}, {8, 0, -38}, {0, 0.5f, 0}, {10, 1, 0.02f}, 2, 1},
                                           ShotCase{"floor40", {0, 6, 0}, {3, -40, 1}, {0, -0.01f, 0}, {20, 0.02f, 20}, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
