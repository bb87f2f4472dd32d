#include "PhysicsFixture.h"
#include <cmath>
#include <ostream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

struct BounceCase {
    float impactSpeed;  // metres per second at the floor
    float ballBounciness;
    float floorBounciness;  // the bouncier of the two decides
};

void PrintTo(const BounceCase& c, std::ostream* os) {
    *os << c.impactSpeed << " m/s, ball " << c.ballBounciness << ", floor " << c.floorBounciness;
}

class BounceTest : public ::testing::TestWithParam<BounceCase> {};

// Drops a ball so that it meets the floor at the case's speed and compares the speed it leaves
// with to the speed it came in with, as the game reads them from the body.
TEST_P(BounceTest, ReboundRatioMatchesBounciness) {
    const BounceCase c = GetParam();
    PhysicsFixture f;
    f.Floor(1, c.floorBounciness);
    float radius = 0.1f;
    float height = c.impactSpeed * c.impactSpeed / (2 * 9.81f);
    Entity& ball = f.Ball({0.3f, radius + height, -0.2f}, c.ballBounciness, radius);
    RigidBody& rb = PhysicsFixture::Body(ball);

    float impact = 0, rebound = 0;
    for (int frame = 0; frame < 60 * 5 && rebound == 0; ++frame) {
        float before = rb.velocity.y;
        f.h.Frame();
        if (before < 0 && rb.velocity.y > 0) {
            impact = -before;
            rebound = rb.velocity.y;
        }
    }
    ASSERT_GT(rebound, 0) << "no bounce";
    float expected = std::max(c.ballBounciness, c.floorBounciness);
    EXPECT_NEAR(rebound / impact, expected, 0.05f) << "impact " << impact << " rebound " << rebound;
    EXPECT_NEAR(impact, c.impactSpeed, 0.25f);
    // The ball never sinks into the floor, however fast it came.
    EXPECT_GT(ball.transform().position().y, 0.0f);

    // One enter, with the floor, on both sides.
    auto& hits = PhysicsFixture::Log(ball).collisions;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].other, "Floor");
    EXPECT_TRUE(hits[0].collision.entity().CompareTag("Ground"));
    EXPECT_NEAR(hits[0].collision.normal.y, 1, 1e-3);
    EXPECT_NEAR(hits[0].collision.relativeVelocity.y, -impact, 0.25f);
    EXPECT_EQ(hits[0].collision.rigidBody, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BounceTest,
                         ::testing::Values(BounceCase{2, 0.8f, 0}, BounceCase{3.5f, 0.8f, 0}, BounceCase{5, 0.8f, 0},
                                           BounceCase{8, 0.8f, 0}, BounceCase{12, 0.8f, 0}, BounceCase{17, 0.8f, 0},
                                           BounceCase{25, 0.8f, 0}, BounceCase{2, 0.5f, 0}, BounceCase{10, 0.5f, 0},
                                           BounceCase{25, 0.5f, 0}, BounceCase{4, 0.95f, 0}, BounceCase{20, 0.95f, 0},
                                           BounceCase{6, 0.3f, 0.7f}, BounceCase{15, 0.3f, 0.7f}));

}  // namespace
