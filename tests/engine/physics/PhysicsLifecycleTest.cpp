#include "../TestScenes.h"
#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Destroys its own entity on the first contact, as a flaming ball does on the ground.
class DestroyOnContact : public Behaviour {
public:
    int calls = 0;
    void OnCollisionEnter(Collision& c) override {
        ++calls;
        Destroy(entity());
    }
};

// Bodies and colliders made with no world, a world that joins later, a world that goes away
// first, and components that leave while events are delivered.
TEST(PhysicsLifecycleTest, ComponentsCopeWithoutWorld) {
    engine::testing::Harness h;
    Entity& ball = h.runtime.CreateEntity("Ball");
    ball.transform().SetPosition({0, 2, 0});
    ball.AddComponent<SphereCollider>();
    RigidBody& rb = ball.AddComponent<RigidBody>();
    h.Step(0.5f);
    EXPECT_EQ(ball.transform().position(), glm::vec3(0, 2, 0));

    // A world added afterwards takes the enabled components in.
    auto world = std::make_unique<PhysicsWorld>();
    h.runtime.AddSystem(*world);
    h.Step(0.5f);
    EXPECT_EQ(world->bodyCount(), 1);
    EXPECT_EQ(world->colliderCount(), 1);
    EXPECT_LT(ball.transform().position().y, 1.5f);

    // Removed and destroyed while the components live: they keep working without it.
    h.runtime.RemoveSystem(*world);
    world.reset();
    rb.SetEnabled(false);
    rb.SetEnabled(true);
    ball.SetActive(false);
    ball.SetActive(true);
    h.Step(0.2f);
}

TEST(PhysicsLifecycleTest, DisabledPiecesLeaveTheWorldAndComeBackAsNewEntries) {
    PhysicsFixture f;
    Entity& court = f.Box("Court", {0, 0, 0}, {4, 4, 4}, true);
    Entity& ball = f.Ball({0, 0, 0});
    PhysicsFixture::Body(ball).isKinematic = true;
    f.h.Step(0.2f);
    EXPECT_EQ(f.world.bodyCount(), 1);
    EXPECT_EQ(f.world.colliderCount(), 2);
    EXPECT_EQ(PhysicsFixture::Log(court).TriggerCount("Ball"), 1);
    ball.SetActive(false);
    f.h.Step(0.2f);
    EXPECT_EQ(f.world.bodyCount(), 0);
    EXPECT_EQ(f.world.colliderCount(), 1);
    ball.SetActive(true);
    f.h.Step(0.2f);
    EXPECT_EQ(PhysicsFixture::Log(court).TriggerCount("Ball"), 2);
    // Without its body the ball's collider is a static piece, which a static trigger ignores.
    PhysicsFixture::Body(ball).SetEnabled(false);
    court.GetComponent<BoxCollider>()->SetEnabled(false);
    court.GetComponent<BoxCollider>()->SetEnabled(true);
    f.h.Step(0.2f);
    EXPECT_EQ(PhysicsFixture::Log(court).TriggerCount("Ball"), 2);
    Destroy(ball);
    f.h.Step(0.2f);
    EXPECT_EQ(f.world.colliderCount(), 1);
}

TEST(PhysicsLifecycleTest, EntityDestroyedInItsOwnContactEventIsSafe) {
    PhysicsFixture f;
    f.Floor();
    Entity& a = f.Ball({0, 1, 0}, 0);
    Entity& b = f.Ball({0.5f, 1, 0}, 0);
    auto& da = a.AddComponent<DestroyOnContact>();
    b.AddComponent<DestroyOnContact>();
    Ref<Entity> ra(&a), rb(&b);
    f.h.Step(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(f.world.bodyCount(), 0);
    EXPECT_EQ(f.world.colliderCount(), 1);
    (void)da;
}

// Shapes read their size at the first step after they joined, so fields set right after
// AddComponent count; a later change of size is noticed too.
TEST(PhysicsLifecycleTest, ShapeFollowsItsFields) {
    PhysicsFixture f;
    f.Floor();
    Entity& ball = f.Ball({0, 2, 0}, 0, 0.5f);
    f.h.Step(2);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    ball.GetComponent<SphereCollider>()->radius = 0.2f;
    f.h.Step(1);
    EXPECT_NEAR(ball.transform().position().y, 0.2f, 0.02f);
    // A child offset and a capsule lying along x.
    Entity& log = f.h.runtime.CreateEntity("Log");
    log.transform().SetPosition({3, 2, 0});
    auto& capsule = log.AddComponent<CapsuleCollider>();
    capsule.radius = 0.25f;
    capsule.height = 2;
    capsule.direction = 0;
    capsule.center = {0, 0.5f, 0};
    log.AddComponent<RigidBody>().angularDrag = 5;
    f.h.Step(3);
    EXPECT_NEAR(log.transform().position().y, -0.25f, 0.05f);
}

// The scene names and fields of the physics types.
TEST(PhysicsLifecycleTest, TypesLoadFromSceneData) {
    RegisterPhysicsTypes();
    TestAssets assets;
    assets.Scene("Court", R"({"entities": [
        {"name": "Floor", "tag": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 40], "bounciness": 0.1, "friction": 0.7}]},
        {"name": "Net", "position": [0, 0.5, 0],
         "components": [{"type": "BoxCollider", "size": [10, 1, 0.02], "isTrigger": true, "center": [0, 0.1, 0]}]},
        {"name": "Player", "position": [0, 1, 8],
         "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": 1},
                        {"type": "RigidBody", "isKinematic": true, "mass": 70}]},
        {"name": "Ball", "tag": "Ball", "position": [0, 1, 0],
         "components": [{"type": "SphereCollider", "radius": 0.12, "bounciness": 0.3},
                        {"type": "RigidBody", "mass": 0.06, "drag": 0.1, "angularDrag": 0.2, "useGravity": true}]}]})");
    engine::testing::Harness h;
    h.AddSystem<PhysicsWorld>();
    h.runtime.SetBuildList({"Court"});
    ASSERT_EQ(h.Load("Court").error(), "");
    Entity* ball = h.runtime.FindEntity("Ball");
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->radius, 0.12f);
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->TypeName(), "SphereCollider");
    EXPECT_EQ(ball->GetComponent<RigidBody>()->drag, 0.1f);
    EXPECT_TRUE(h.runtime.FindEntity("Net")->GetComponent<BoxCollider>()->isTrigger);
    EXPECT_TRUE(h.runtime.FindEntity("Player")->GetComponent<RigidBody>()->isKinematic);
    h.Step(2);
    EXPECT_NEAR(ball->transform().position().y, 0.12f, 0.02f);
}

}  // namespace
