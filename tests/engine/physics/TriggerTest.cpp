#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <ostream>

using namespace engine;

namespace {

// A ball dropped through a court trigger onto the floor: one enter for each side, however
// long it stays inside.
TEST(TriggerTest, OneEnterPerEntryOnBothSides) {
    PhysicsFixture f;
    f.Floor();
    Entity& court = f.Box("Court", {0, 0.5f, 0}, {4, 1, 4}, true);
    Entity& ball = f.Ball({0, 3, 0}, 0.6f);
    f.h.Step(3);  // falls in, bounces inside, comes to rest inside
    EXPECT_EQ(PhysicsFixture::Log(court).TriggerCount("Ball"), 1);
    EXPECT_EQ(PhysicsFixture::Log(ball).TriggerCount("Court"), 1);
    EXPECT_TRUE(PhysicsFixture::Log(court).collisions.empty());
    EXPECT_GE(PhysicsFixture::Log(ball).collisions.size(), 2u);  // the floor, at each bounce

    // Out and back in again: a second entry.
    PhysicsFixture::Body(ball).velocity = {0, 0, 0};
    ball.transform().SetPosition({0, 3, 0});
    f.h.Step(0.2f);
    EXPECT_EQ(PhysicsFixture::Log(court).TriggerCount("Ball"), 1);
    f.h.Step(2);
    EXPECT_EQ(PhysicsFixture::Log(court).TriggerCount("Ball"), 2);
    EXPECT_EQ(PhysicsFixture::Log(ball).TriggerCount("Court"), 2);
}

struct HangCase {
    const char* name;
    glm::vec3 position;
    int expectedEnters;
};

void PrintTo(const HangCase& c, std::ostream* os) { *os << c.name; }

class KinematicHangTest : public ::testing::TestWithParam<HangCase> {};

// Frozen balls hanging inside, at the edge of, or near a trigger for a long while: the only
// enter is the one of a ball placed inside, and releasing it there reports nothing new.
TEST_P(KinematicHangTest, StillKinematicBodiesReportNoEntries) {
    const HangCase c = GetParam();
    PhysicsFixture f;
    Entity& reach = f.Box("Reach", {0, 1, 0}, {2, 2, 2}, true);
    Entity& ball = f.Ball(c.position);
    RigidBody& rb = PhysicsFixture::Body(ball);
    rb.isKinematic = true;
    f.h.Step(5);
    EXPECT_EQ(PhysicsFixture::Log(reach).TriggerCount("Ball"), c.expectedEnters);
    EXPECT_EQ(ball.transform().position(), c.position);
    rb.useGravity = false;
    rb.isKinematic = false;
    f.h.Step(1);
    EXPECT_EQ(PhysicsFixture::Log(reach).TriggerCount("Ball"), c.expectedEnters);
    EXPECT_EQ(PhysicsFixture::Log(ball).TriggerCount("Reach"), c.expectedEnters);
}

INSTANTIATE_TEST_SUITE_P(Places, KinematicHangTest,
                         ::testing::Values(HangCase{"inside", {0, 1, 0}, 1}, HangCase{"nearEdge", {1.15f, 1, 0}, 0},
                                           HangCase{"below", {0, -0.12f, 0}, 0}, HangCase{"far", {5, 1, 5}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A ball caught by the player inside the opponent's reach: frozen there, the reach volume
// moving with its character past it, then released. No second entry.
TEST(TriggerTest, FreezingInsideAndReleasingIsOneEntry) {
    PhysicsFixture f;
    Entity& reach = f.Box("Reach", {0, 1, -8}, {3, 2, 2}, true);
    Entity& ball = f.Ball({0, 1, 0});
    RigidBody& rb = PhysicsFixture::Body(ball);
    rb.useGravity = false;
    rb.velocity = {0, 0, -10};
    while (PhysicsFixture::Log(reach).TriggerCount("Ball") == 0 && Time::time() < 2) f.h.Frame();
    ASSERT_EQ(PhysicsFixture::Log(reach).TriggerCount("Ball"), 1);
    glm::vec3 stored = rb.velocity;
    rb.isKinematic = true;
    for (int i = 0; i < 60; ++i) {
        reach.transform().Translate({0.01f, 0, 0});
        f.h.Frame();
    }
    rb.isKinematic = false;
    rb.velocity = stored;
    f.h.Step(1);
    EXPECT_EQ(PhysicsFixture::Log(reach).TriggerCount("Ball"), 1);
    EXPECT_EQ(PhysicsFixture::Log(ball).TriggerCount("Reach"), 1);
    EXPECT_LT(ball.transform().position().z, -10);
}

// A small trigger on the path of a fast ball is crossed within one step; it still hears it.
TEST(TriggerTest, FastBallCrossingSmallTriggerIsReported) {
    for (float speed : {10.0f, 25.0f, 40.0f}) {
        PhysicsFixture f;
        Entity& powerup = f.h.runtime.CreateEntity("Powerup");
        powerup.transform().SetPosition({0, 1, 0});
        auto& sphere = powerup.AddComponent<SphereCollider>();
        sphere.radius = 0.15f;
        sphere.isTrigger = true;
        powerup.AddComponent<ContactLog>();
        Entity& ball = f.Ball({0, 1, 6});
        RigidBody& rb = PhysicsFixture::Body(ball);
        rb.useGravity = false;
        rb.velocity = {0, 0, -speed};
        f.h.Step(1);
        EXPECT_EQ(PhysicsFixture::Log(powerup).TriggerCount("Ball"), 1) << speed;
        EXPECT_EQ(PhysicsFixture::Log(ball).TriggerCount("Powerup"), 1) << speed;
        EXPECT_LT(ball.transform().position().z, -1) << speed;
    }
}

// Static pieces never report to each other; a trigger on a moving character (a kinematic
// body) hears the static court it sweeps across, and a capsule works as a trigger too.
TEST(TriggerTest, StaticPiecesAreSilentAndKinematicTriggerHearsStatic) {
    PhysicsFixture f;
    f.Floor();
    Entity& court = f.Box("Court", {0, 0.5f, 0}, {4, 1, 4}, true);
    Entity& character = f.h.runtime.CreateEntity("Character");
    character.transform().SetPosition({10, 0.85f, 0});  // its feet sink into the floor
    auto& capsule = character.AddComponent<CapsuleCollider>();
    capsule.isTrigger = true;
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    character.AddComponent<RigidBody>().isKinematic = true;
    character.AddComponent<ContactLog>();
    f.h.Step(0.5f);
    EXPECT_TRUE(PhysicsFixture::Log(court).triggers.empty());
    EXPECT_EQ(PhysicsFixture::Log(character).TriggerCount("Floor"), 1);
    EXPECT_TRUE(PhysicsFixture::Log(court).collisions.empty());
    // The character walks into the court trigger.
    for (int i = 0; i < 60; ++i) {
        character.transform().Translate({-0.15f, 0, 0});
        f.h.Frame();
    }
    EXPECT_EQ(PhysicsFixture::Log(character).TriggerCount("Court"), 1);
    EXPECT_EQ(PhysicsFixture::Log(court).TriggerCount("Character"), 1);
    EXPECT_EQ(PhysicsFixture::Log(character).TriggerCount("Floor"), 1);

    // Without its body the character's trigger is a static piece and hears the court no more;
    // with it back, it is a new entry.
    character.GetComponent<RigidBody>()->SetEnabled(false);
    f.h.Step(0.2f);
    character.GetComponent<RigidBody>()->SetEnabled(true);
    f.h.Step(0.2f);
    EXPECT_EQ(PhysicsFixture::Log(character).TriggerCount("Court"), 2);
    EXPECT_EQ(PhysicsFixture::Log(character).TriggerCount("Floor"), 2);
}

// A trigger at rest is placed once; moved by any means, through itself or an ancestor, it is
// met where it stands now and no longer where it stood. It starts at the origin, half-way
// along its parent's arm, and every move takes it to x = 10.
TEST(TriggerTest, AStaticTriggerMovedByItselfOrAnAncestorIsMetWhereItNowStands) {
    using Move = std::function<void(Entity & trigger, Entity & parent, Entity & grandparent, Entity & other)>;
    const glm::quat halfTurn = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    struct Case {
        const char* name;
        Move move;
    } cases[] = {
        {"its own position",
         [](Entity& t, Entity&, Entity&, Entity&) {
             t.transform().SetPosition({10, 0, 0});
         }},
        {"its own local position",
         [](Entity& t, Entity&, Entity&, Entity&) {
             t.transform().SetLocalPosition({5, 0, 0});
         }},
        {"its parent's local position",
         [](Entity&, Entity& p, Entity&, Entity&) {
             p.transform().SetLocalPosition({15, 0, 0});
         }},
        {"its grandparent's position",
         [](Entity&, Entity&, Entity& g, Entity&) {
             g.transform().SetPosition({10, 0, 0});
         }},
        {"its parent's local angles",
         [](Entity&, Entity& p, Entity&, Entity&) {
             p.transform().SetLocalEulerAngles({0, 180, 0});
         }},
        {"its parent rotated",
         [](Entity&, Entity& p, Entity&, Entity&) {
             p.transform().Rotate({0, 180, 0});
         }},
        {"its parent's local rotation", [&](Entity&, Entity& p, Entity&, Entity&) { p.transform().SetLocalRotation(halfTurn); }},
        {"its parent's rotation", [&](Entity&, Entity& p, Entity&, Entity&) { p.transform().SetRotation(halfTurn); }},
        {"a new parent", [](Entity& t, Entity&, Entity&, Entity& o) { t.transform().SetParent(&o.transform(), false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        f.Floor();
        Entity& grandparent = f.h.runtime.CreateEntity("Stand");
        Entity& parent = f.h.runtime.CreateEntity("Holder", &grandparent.transform());
        parent.transform().SetLocalPosition({5, 0, 0});
        Entity& other = f.h.runtime.CreateEntity("Other");
        other.transform().SetPosition({15, 0, 0});
        Entity& trigger = f.h.runtime.CreateEntity("Zone", &parent.transform());
        trigger.transform().SetLocalPosition({-5, 0, 0});
        auto& box = trigger.AddComponent<BoxCollider>();
        box.size = {2, 8, 2};  // taller than any bounce: one entry
        box.isTrigger = true;
        trigger.AddComponent<ContactLog>();
        f.h.Step(0.2f);  // placed where it first stands
        c.move(trigger, parent, grandparent, other);
        Entity& ball = f.Ball({10, 3, 0});
        Entity& stray = f.Ball({0, 3, 0});
        stray.name = "Stray";
        f.h.Step(2);
        EXPECT_EQ(PhysicsFixture::Log(trigger).TriggerCount("Ball"), 1);
        EXPECT_EQ(PhysicsFixture::Log(trigger).TriggerCount("Stray"), 0);
        EXPECT_EQ(PhysicsFixture::Log(ball).TriggerCount("Zone"), 1);
    }
}

}  // namespace
