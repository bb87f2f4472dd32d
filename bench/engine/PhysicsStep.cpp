#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"
#include <benchmark/benchmark.h>

using namespace engine;

namespace {

Entity& Box(engine::testing::Harness& h, const char* name, glm::vec3 position, glm::vec3 size, bool trigger) {
    Entity& e = h.runtime.CreateEntity(name);
    e.transform().SetPosition(position);
    auto& box = e.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return e;
}

// One fixed step of a match court: floor, net, back walls, ten trigger volumes (both ends in
// halves, the net, the two reach volumes, a power-up) and one ball in play that keeps bouncing
// between the ends.
void BM_PhysicsStep(benchmark::State& state) {
    engine::testing::Harness h;
    PhysicsWorld& world = h.AddSystem<PhysicsWorld>();
    Box(h, "Floor", {0, -0.5f, 0}, {12, 1, 26}, false).tag = "Ground";
    Box(h, "Net", {0, 0.5f, 0}, {11, 1, 0.05f}, false);
    Box(h, "WallNear", {0, 2, 14}, {12, 4, 0.5f}, false);
    Box(h, "WallFar", {0, 2, -14}, {12, 4, 0.5f}, false);
    for (int side : {-1, 1})
        for (int half : {-1, 1}) Box(h, "Court", {half * 2.5f, 0.25f, side * 6.0f}, {5, 0.5f, 12}, true);
    Box(h, "NetTrigger", {0, 0.5f, 0}, {11, 1, 0.3f}, true);
    Box(h, "ReachFar", {0, 1, -10}, {3, 2, 2}, true);
    Box(h, "ReachNear", {0, 1, 10}, {3, 2, 2}, true);
    Box(h, "Out", {0, -0.2f, 0}, {40, 0.2f, 60}, true);
    Box(h, "Side", {8, 0.5f, 0}, {4, 1, 26}, true);
    Entity& powerup = h.runtime.CreateEntity("Powerup");
    powerup.transform().SetPosition({1, 1, -3});
    auto& p = powerup.AddComponent<SphereCollider>();
    p.radius = 0.4f;
    p.isTrigger = true;

    Entity& ball = h.runtime.CreateEntity("Ball");
    ball.tag = "Ball";
    ball.transform().SetPosition({0, 1, 9});
    ball.AddComponent<SphereCollider>().radius = 0.1f;
    ball.GetComponent<SphereCollider>()->bounciness = 0.8f;
    RigidBody& rb = ball.AddComponent<RigidBody>();
    rb.mass = 0.06f;
    rb.velocity = {0.5f, 4, -18};
    const float dt = Time::fixedDeltaTime();
    world.FixedStep(dt);
    int steps = 0;
    for (auto _ : state) {
        world.FixedStep(dt);
        // A return every second or so keeps the ball crossing the court.
        if (++steps % 60 == 0) {
            glm::vec3 at = ball.transform().position();
            ball.transform().SetPosition({at.x * 0.5f, 1, at.z > 0 ? 9.0f : -9.0f});
            rb.velocity = {-at.x * 0.3f, 4, at.z > 0 ? -18.0f : 18.0f};
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep);

}  // namespace

BENCHMARK_MAIN();
