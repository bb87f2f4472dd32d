#include "PhysicsFixture.h"
#include <gtest/gtest.h>
#include <ostream>

using namespace engine;

namespace {

// Freezing a ball in flight holds it still for as long as it is held; released with the
// velocity it had, it flies on exactly as an unheld ball does.
TEST(RigidBodyTest, FrozenBallReleasedWithStoredVelocityContinuesItsFlight) {
    PhysicsFixture f;
    Entity& held = f.Ball({0, 1, 0});
    Entity& free = f.Ball({5, 1, 0});
    PhysicsFixture::Body(held).velocity = PhysicsFixture::Body(free).velocity = {0, 6, -12};
    f.h.Step(0.3f);
    RigidBody& rb = PhysicsFixture::Body(held);
    glm::vec3 stored = rb.velocity;
    glm::vec3 at = held.transform().position();
    rb.isKinematic = true;
    f.h.Step(1);
    EXPECT_EQ(held.transform().position(), at);
    EXPECT_EQ(rb.velocity, stored);  // a held body keeps the velocity it will leave with
    // Meanwhile the free ball is ahead by the held time; hold it too, then release both.
    RigidBody& other = PhysicsFixture::Body(free);
    glm::vec3 otherStored = other.velocity;
    other.isKinematic = true;
    free.transform().SetPosition(at + glm::vec3(5, 0, 0));
    other.velocity = stored;
    f.h.Frame();
    rb.isKinematic = other.isKinematic = false;
    rb.velocity = stored;  // as the player's release does
    f.h.Step(0.4f);
    glm::vec3 a = held.transform().position(), b = free.transform().position() - glm::vec3(5, 0, 0);
    EXPECT_NEAR(glm::distance(a, b), 0, 1e-4f);
    EXPECT_LT(a.z, at.z - 4);  // it went on, not down
    EXPECT_NE(otherStored, glm::vec3(0));
}

// The game's serve: a ball made kinematic by its template gets its velocity while held and
// flies off with it when released.
TEST(RigidBodyTest, VelocitySetWhileKinematicAppliesOnRelease) {
    PhysicsFixture f;
    Entity& ball = f.Ball({0, 2, 0});
    RigidBody& rb = PhysicsFixture::Body(ball);
    rb.isKinematic = true;
    f.h.Step(0.5f);
    EXPECT_EQ(ball.transform().position(), glm::vec3(0, 2, 0));
    rb.velocity = {0, 0, -10};
    f.h.Step(0.1f);
    EXPECT_EQ(ball.transform().position(), glm::vec3(0, 2, 0));
    rb.isKinematic = false;
    f.h.Step(0.5f);
    EXPECT_NEAR(ball.transform().position().z, -5, 0.4f);
}

// A moved transform moves the body: the opponent places the ball at its serve point and
// strikes it from there.
TEST(RigidBodyTest, MovingTheTransformPlacesTheBody) {
    PhysicsFixture f;
    Entity& ball = f.Ball({0, 1, 0});
    RigidBody& rb = PhysicsFixture::Body(ball);
    rb.useGravity = false;
    rb.velocity = {0, 0, 5};
    f.h.Step(0.5f);
    ball.transform().SetPosition({2, 1, -8});
    rb.velocity = {0, 0, 10};
    f.h.Step(0.5f);
    EXPECT_NEAR(ball.transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(ball.transform().position().z, -3, 0.2f);
}

struct ForceCase {
    ForceMode mode;
    glm::vec3 push;
    glm::vec3 expectedVelocity;  // for a 2 kg body, after the push, unchanged later
};

void PrintTo(const ForceCase& c, std::ostream* os) { *os << (c.mode == ForceMode::Force ? "force" : "impulse"); }

class ForceTest : public ::testing::TestWithParam<ForceCase> {};

// A force acts through one step only; an impulse changes the velocity at once.
TEST_P(ForceTest, OneOffPushActsOnce) {
    const ForceCase c = GetParam();
    PhysicsFixture f;
    Entity& piece = f.Ball({0, 5, 0});
    RigidBody& rb = PhysicsFixture::Body(piece);
    rb.mass = 2;
    rb.useGravity = false;
    rb.AddForce(c.push, c.mode);
    f.h.Frames(2);
    EXPECT_NEAR(glm::distance(rb.velocity, c.expectedVelocity), 0, 1e-4f);
    f.h.Step(1);
    EXPECT_NEAR(glm::distance(rb.velocity, c.expectedVelocity), 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceTest,
                         ::testing::Values(ForceCase{ForceMode::Force, {100, 0, -50}, {1, 0, -0.5f}},
                                           ForceCase{ForceMode::Impulse, {4, 2, 0}, {2, 1, 0}}));

// Drag makes the speed decay as e^(-drag t), whatever the step.
TEST(RigidBodyTest, DragDecaysSpeedExponentially) {
    PhysicsFixture f;
    Entity& ball = f.Ball({0, 5, 0});
    RigidBody& rb = PhysicsFixture::Body(ball);
    rb.useGravity = false;
    rb.drag = 0.5f;
    rb.velocity = {10, 0, 0};
    f.h.Step(2);  // 100 steps of 1/50 s
    EXPECT_NEAR(rb.velocity.x, 10 * std::exp(-0.5f * 2), 0.05f);
}

// Friction is the geometric mean of the two surfaces: a frictionless one lets a box slide on.
TEST(RigidBodyTest, FrictionCombinesByGeometricMean) {
    struct Case {
        float floor, box;
        bool slides;
    };
    for (Case c : {Case{0, 1, true}, Case{1, 0, true}, Case{0.6f, 0.6f, false}}) {
        PhysicsFixture f;
        f.Floor().GetComponent<BoxCollider>()->friction = c.floor;
        Entity& box = f.Box("Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
        box.GetComponent<BoxCollider>()->friction = c.box;
        RigidBody& rb = box.AddComponent<RigidBody>();
        f.h.Step(0.2f);
        rb.velocity = {3, 0, 0};
        f.h.Step(1.5f);
        if (c.slides) EXPECT_NEAR(rb.velocity.x, 3, 0.05f) << c.floor << " " << c.box;
        else EXPECT_NEAR(rb.velocity.x, 0, 0.05f) << c.floor << " " << c.box;
    }
}

// At time scale 0 nothing moves and nothing is reported.
TEST(RigidBodyTest, NothingStepsWhileTimeStandsStill) {
    PhysicsFixture f;
    f.Floor();
    Entity& ball = f.Ball({0, 0.3f, 0}, 0);
    Time::SetTimeScale(0);
    f.h.Step(2);
    EXPECT_EQ(ball.transform().position(), glm::vec3(0, 0.3f, 0));
    EXPECT_TRUE(PhysicsFixture::Log(ball).collisions.empty());
    Time::SetTimeScale(1);
    f.h.Step(1);
    EXPECT_EQ(PhysicsFixture::Log(ball).collisions.size(), 1u);
}

}  // namespace

TEST(RigidBodyTest, ABallFrozenOnTheFloorAndStruckUpIsNoNewLanding) {
    struct Case {
        const char* what;
        bool moveWhileFrozen;
        int landings;  // collisions with the floor after the first one
    } cases[] = {
        {"frozen where it touched the floor, struck upward", false, 0},
        {"frozen, carried away and dropped", true, 1},
    };
    for (const Case& c : cases) {
        PhysicsFixture f;
        f.Floor();
        // A dead ball that stays on the floor once it lands: caught while it touches it.
        engine::Entity& ball = f.Ball({0, 0.3f, 0}, 0.0f);
        auto& rb = PhysicsFixture::Body(ball);
        auto& log = PhysicsFixture::Log(ball);
        f.h.Frames(30);
        ASSERT_EQ(log.collisions.size(), 1u) << c.what;
        rb.isKinematic = true;
        f.h.Frames(10);
        if (c.moveWhileFrozen) ball.transform().SetPosition({3, 0.5f, 0});
        f.h.Frames(2);
        rb.velocity = c.moveWhileFrozen ? glm::vec3(0) : glm::vec3(0, 4, -8);
        rb.isKinematic = false;
        f.h.Frames(c.moveWhileFrozen ? 30 : 3);
        EXPECT_EQ(int(log.collisions.size()) - 1, c.landings) << c.what;
    }
}

TEST(RigidBodyTest, AFastBallStoppedAtTheFloorHasLandedInThatStep) {
    PhysicsFixture f;
    f.Floor();
    engine::Entity& ball = f.Ball({0, 1.5f, 0});
    auto& rb = PhysicsFixture::Body(ball);
    auto& log = PhysicsFixture::Log(ball);
    rb.velocity = {0, -12, 6};  // fast enough to be stopped by the sweep, not caught by contact
    int frames = 0;
    while (ball.transform().position().y > 0.1f + 0.01f && frames++ < 120) f.h.Frame();
    ASSERT_LT(frames, 120);
    EXPECT_EQ(log.collisions.size(), 1u) << "the landing is heard in the step that puts the ball on the floor";
    // Caught there and struck up and away: that is no second landing.
    rb.isKinematic = true;
    f.h.Frames(5);
    rb.velocity = {0, 5, -11};
    rb.isKinematic = false;
    f.h.Frames(5);
    EXPECT_EQ(log.collisions.size(), 1u);
}
