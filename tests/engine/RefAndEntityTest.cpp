/*
 * Exercises the runtime's objects through their life: references that go false on destruction,
 * timed calls, activation, transforms and search by type. Each test builds its own Harness, makes
 * entities in its runtime and moves time on by running frames. Destruction has two stages, so
 * several tests check right after Destroy, when the object must already count as gone, and again
 * after a frame. Probe counts the callbacks it receives, which lets the tests tell a repeated call
 * from a single one.
 */
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {
class Probe : public Behaviour {
public:
    int calls = 0;
    int enables = 0, disables = 0;
    void Fields(FieldVisitor& f) override {
        // Invoke finds the method by this name, so the string must match the one the tests pass.
        f.Method("Ping", [this] { ++calls; });
    }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};
}  // namespace

TEST(Ref, TestsFalseFromTheMomentOfDestroy) {
    engine::testing::Harness h;
    Entity& e = h.runtime.CreateEntity("e");
    Ref<Probe> probe(&e.AddComponent<Probe>());
    Ref<Transform> t(&e.transform());
    Ref<Entity> er(&e);
    // Rules out references that were false from the start, which would make the checks below pass
    // for nothing.
    ASSERT_TRUE(probe && t && er);
    engine::Destroy(e);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(t);
    EXPECT_FALSE(er);
    EXPECT_EQ(probe.Get(), nullptr);
    h.Frame();
    EXPECT_FALSE(probe);  // the handle outlives the memory
}

TEST(Ref, ChildrenDieWithTheirParentAndCastsCheckTheType) {
    engine::testing::Harness h;
    Entity& parent = h.runtime.CreateEntity("p");
    Entity& child = h.runtime.CreateEntity("c", &parent.transform());
    Ref<Component> c(&child.AddComponent<Probe>());
    EXPECT_TRUE(RefCast<Probe>(c));
    // Casting an empty reference gives an empty one.
    EXPECT_FALSE(RefCast<Behaviour>(Ref<Component>()));
    engine::Destroy(parent);
    EXPECT_FALSE(c);
    h.Frame();
    // Only the parent was destroyed by name, yet after the frame the scene holds neither entity.
    EXPECT_EQ(h.runtime.activeScene()->entities().size(), 0u);
}

TEST(Entity, DelayedDestroyAndInvokeUseGameTime) {
    engine::testing::Harness h;
    h.step = 0.1f;
    Entity& e = h.runtime.CreateEntity("e");
    auto& p = e.AddComponent<Probe>();
    Ref<Entity> er(&e);
    p.Invoke("Ping", 0.25f);
    EXPECT_TRUE(p.IsInvoking("Ping"));
    engine::Destroy(e, 1.0f);
    // Two frames of 0.1 reach 0.2, short of the 0.25 delay; the third reaches 0.3 and the call
    // runs.
    h.Frames(2);
    EXPECT_EQ(p.calls, 0);
    h.Frames(1);
    EXPECT_EQ(p.calls, 1);
    // At scale 0 game time stands still. The 50 frames would otherwise add 5 seconds and carry the
    // entity well past its delay of 1.
    Time::SetTimeScale(0);
    h.Frames(50);
    EXPECT_TRUE(er);
    Time::SetTimeScale(1);
    // Game time stood at 0.3, so eight more frames bring it to about 1.1. Seven would land on 1.0
    // itself, where float rounding could decide the result.
    h.Frames(8);
    EXPECT_FALSE(er);
}

TEST(Entity, InvokeOfAnUnknownMethodIsLogged) {
    engine::testing::Harness h;
    auto& p = h.runtime.CreateEntity("e").AddComponent<Probe>();
    p.Invoke("Nope", 0);
    h.Frame();
    EXPECT_TRUE(h.LogContains("Nope"));
    p.Invoke("Ping", 1);
    p.CancelInvoke("Ping");
    // Steps past the delay of 1, so a call that had not been cancelled would show in the count.
    h.Step(2);
    EXPECT_EQ(p.calls, 0);
}

TEST(Entity, ActivationCascadesThroughChildren) {
    engine::testing::Harness h;
    Entity& root = h.runtime.CreateEntity("root");
    Entity& child = h.runtime.CreateEntity("child", &root.transform());
    auto& p = child.AddComponent<Probe>();
    EXPECT_EQ(p.enables, 1);
    root.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(p.disables, 1);
    EXPECT_EQ(h.runtime.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(h.runtime.FindObjectOfType<Probe>(true), &p);
    // The child is already inactive through its root, so switching it off adds no second
    // OnDisable: the count stays at 1 until SetEnabled(false) below makes it 2.
    child.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(p.enables, 1) << "the child stays off by itself";
    child.SetActive(true);
    EXPECT_EQ(p.enables, 2);
    p.SetEnabled(false);
    EXPECT_EQ(p.disables, 2);
    EXPECT_FALSE(p.isActiveAndEnabled());
}

TEST(Transform, ParentingEulerAnglesAndLookAt) {
    engine::testing::Harness h;
    Entity& a = h.runtime.CreateEntity("a");
    Entity& b = h.runtime.CreateEntity("b");
    a.transform().SetPosition({1, 0, 0});
    a.transform().SetEulerAngles({0, 90, 0});
    b.transform().SetPosition({1, 0, 1});
    // The parent's pose must be set before this, as the local position is worked out from it. The
    // world offset (0, 0, 1) becomes local (-1, 0, 0) under the 90 degree yaw.
    b.transform().SetParent(&a.transform());  // world pose kept
    EXPECT_NEAR(b.transform().position().z, 1, 1e-5);
    EXPECT_NEAR(b.transform().localPosition().x, -1, 1e-5) << "the parent's +z is world +x after a 90 degree yaw";
    a.transform().SetPosition({0, 0, 0});
    // The local offset stays as it was, so moving the parent from x = 1 to 0 carries the child
    // along.
    EXPECT_NEAR(b.transform().position().x, 0, 1e-5);

    Entity& c = h.runtime.CreateEntity("c");
    c.transform().SetEulerAngles({0, -90, 0});
    EXPECT_NEAR(c.transform().eulerAngles().y, 270, 1e-3) << "angles read back in 0..360";
    c.transform().SetPosition({0, 0, 5});
    c.transform().LookAt(glm::vec3(0, 0, -5));
    EXPECT_NEAR(c.transform().eulerAngles().y, 180, 1e-3) << "facing -z is a yaw of 180";
    EXPECT_NEAR(c.transform().forward().z, -1, 1e-5);
    // The move follows the object's own axes: facing -z, one step forward takes z from 5 to 4.
    // Along world axes it would give 6.
    c.transform().Translate({0, 0, 1});
    EXPECT_NEAR(c.transform().position().z, 4, 1e-5);
}

TEST(Entity, DestroyingTwiceOrBeforeShutdownFreesOnce) {
    engine::testing::Harness h;
    Entity& parent = h.runtime.CreateEntity("p");
    Entity& child = h.runtime.CreateEntity("c", &parent.transform());
    engine::Destroy(child);
    engine::Destroy(child);
    engine::Destroy(parent);  // the child goes with it, and only once
    Entity& last = h.runtime.CreateEntity("last");
    engine::Destroy(last);
    h.runtime.Shutdown();  // `last` is still queued: shutting down must not free it again
    // The scene is still read here, so it has to outlast Shutdown.
    EXPECT_EQ(h.runtime.activeScene()->entities().size(), 0u);
}

namespace {
// The tests create no plain Base, so a search for it has to gather its results from both derived
// types.
class Base : public Behaviour {};
class DerivedA : public Base {};
class DerivedB : public Base {};
}  // namespace

// What a walk over the type visits, to set beside the list of the same search.
template <class T>
std::vector<T*> Walked(const Runtime& runtime, bool includeInactive = false) {
    std::vector<T*> seen;
    // Addresses are kept so that the comparison is by identity and order, not by content.
    for (T& t : runtime.ObjectsOfType<T>(includeInactive)) seen.push_back(&t);
    return seen;
}

TEST(Entity, SearchByTypeFindsDerivedTypesInCreationOrderAndSkipsTheDead) {
    engine::testing::Harness h;
    // Every step is also checked on the walk, which merges the types' buckets in place.
    auto same = [&h] {
        EXPECT_EQ(Walked<Base>(h.runtime), h.runtime.FindObjectsOfType<Base>());
        EXPECT_EQ(Walked<Base>(h.runtime, true), h.runtime.FindObjectsOfType<Base>(true));
        EXPECT_EQ(Walked<DerivedA>(h.runtime), h.runtime.FindObjectsOfType<DerivedA>());
    };
    // With nothing created yet, the walk and the list must both be empty.
    same();
    EXPECT_EQ(h.runtime.FindObjectOfType<Base>(), nullptr);
    auto& b1 = h.runtime.CreateEntity("b1").AddComponent<DerivedB>();
    auto& a1 = h.runtime.CreateEntity("a1").AddComponent<DerivedA>();
    auto& a2 = h.runtime.CreateEntity("a2").AddComponent<DerivedA>();
    EXPECT_EQ(h.runtime.FindObjectOfType<Base>(), &b1);
    EXPECT_EQ(h.runtime.FindObjectOfType<DerivedA>(), &a1);
    EXPECT_EQ(h.runtime.FindObjectsOfType<Base>(), (std::vector<Base*>{&b1, &a1, &a2}));
    // The creation order is B, A, A, B. Joining the types one after the other would put b2 next to
    // b1, so only a merge by creation order gives the expected list.
    auto& b2 = h.runtime.CreateEntity("b2").AddComponent<DerivedB>();
    EXPECT_EQ(Walked<Base>(h.runtime), (std::vector<Base*>{&b1, &a1, &a2, &b2})) << "the buckets are not merged in order";
    same();
    // One destroyed while the walk is under way is not visited.
    std::vector<Base*> seen;
    for (Base& b : h.runtime.ObjectsOfType<Base>()) {
        seen.push_back(&b);
        // b2 is still ahead of the walk at this point, so the walk has to notice its death after
        // it has begun. This destroys the component, not its entity.
        if (&b == &a1) engine::Destroy(b2);
    }
    EXPECT_EQ(seen, (std::vector<Base*>{&b1, &a1, &a2}));
    b1.entity().SetActive(false);
    same();
    EXPECT_EQ(h.runtime.FindObjectOfType<Base>(), &a1);
    EXPECT_EQ(h.runtime.FindObjectOfType<Base>(true), &b1);
    engine::Destroy(a1.entity());
    EXPECT_EQ(h.runtime.FindObjectOfType<Base>(), &a2) << "a destroyed component is gone at once";
    // Runs before the next frame, so the walk and the list must agree on leaving out a1 while its
    // destruction is still fresh.
    same();
    h.Frame();
    engine::Destroy(a2);
    h.Frame();
    EXPECT_EQ(h.runtime.FindObjectOfType<DerivedA>(), nullptr);
    auto& a3 = h.runtime.CreateEntity("a3").AddComponent<DerivedA>();
    // b1 is still alive but its entity is inactive, so the default search leaves it out and a3
    // stands alone. The search that includes inactive objects, compared in the last step, still
    // covers b1.
    EXPECT_EQ(h.runtime.FindObjectsOfType<Base>(), (std::vector<Base*>{&a3}));
    same();
}
