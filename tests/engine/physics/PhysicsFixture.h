/*
 * Builds small physics scenes in code and records what their entities hear. Box, Floor and Ball
 * create entities that each carry a ContactLog; a test then steps the harness and reads the log
 * back through Log. Only Ball adds a RigidBody, so boxes and floors stay static unless a test adds
 * one.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"
#include <string>
#include <vector>

// Remembers every enter event its entity hears, by the other entity's name.
class ContactLog : public engine::Behaviour {
public:
    struct Hit {
        std::string other;
        engine::Collision collision;
    };
    std::vector<Hit> collisions;
    std::vector<std::string> triggers;

    // The name is stored as a string of its own, so it stays readable after the other entity is
    // destroyed.
    void OnCollisionEnter(engine::Collision& c) override { collisions.push_back({c.entity().name, c}); }
    void OnTriggerEnter(engine::Collider& other) override { triggers.push_back(other.entity().name); }
    int TriggerCount(const std::string& name) const {
        int n = 0;
        for (auto& t : triggers) n += t == name;
        return n;
    }
};

// A harness with a physics world and the pieces of a court built in code.
struct PhysicsFixture {
    // Must stay declared before world, whose initializer calls into it.
    engine::testing::Harness h;
    engine::PhysicsWorld& world = h.AddSystem<engine::PhysicsWorld>();

    engine::Entity& Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
        engine::Entity& e = h.runtime.CreateEntity(name);
        e.transform().SetPosition(position);
        auto& box = e.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        e.AddComponent<ContactLog>();
        return e;
    }
    // A floor whose top face is at y = 0.
    engine::Entity& Floor(float thickness = 1, float bounciness = 0) {
        // The centre sits half a thickness down: thickness 1 puts it at -0.5 and the top at 0.
        engine::Entity& e = Box("Floor", {0, -thickness / 2, 0}, {40, thickness, 40});
        e.tag = "Ground";
        e.GetComponent<engine::BoxCollider>()->bounciness = bounciness;
        return e;
    }
    // Each ball gets the name "Ball", so TriggerCount("Ball") adds up the entries of all balls in
    // a scene.
    engine::Entity& Ball(glm::vec3 position, float bounciness = 0.8f, float radius = 0.1f) {
        engine::Entity& e = h.runtime.CreateEntity("Ball");
        e.tag = "Ball";
        e.transform().SetPosition(position);
        auto& sphere = e.AddComponent<engine::SphereCollider>();
        sphere.radius = radius;
        sphere.bounciness = bounciness;
        auto& rb = e.AddComponent<engine::RigidBody>();
        rb.mass = 0.06f;
        rb.angularDrag = 0.05f;
        e.AddComponent<ContactLog>();
        return e;
    }
    // The entity must have the component, as the pointer is dereferenced unchecked: a plain Box
    // has a log but no body.
    static engine::RigidBody& Body(engine::Entity& e) { return *e.GetComponent<engine::RigidBody>(); }
    static ContactLog& Log(engine::Entity& e) { return *e.GetComponent<ContactLog>(); }
};
