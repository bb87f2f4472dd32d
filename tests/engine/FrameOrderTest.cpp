/*
 * Pins the order in which a frame calls its systems, behaviours and routines. The recorders append
 * a word per call to one shared list, and a test compares that list with the expected sequence.
 * The list outlives the single test, so each test clears it before the part it measures. Scene
 * loading, removal, late creation, pausing, quitting and the physics rate are checked in this way.
 */
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/Harness.h"
#include "TestScenes.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

std::vector<std::string> calls;

class Recorder : public Behaviour {
public:
    // AddComponent runs Awake and OnEnable before a test can set the label, so those two calls are
    // recorded under "r". In a scene the label is read from the file first, which gives "a.Awake".
    std::string label = "r";
    bool destroySelfInUpdate = false;
    void Fields(FieldVisitor& f) override {
        f.Type("Recorder");
        f("label", label);
    }
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override {
        calls.push_back(label + ".Start");
        // Starting a routine runs it at once up to its first wait, so "routine0" comes directly
        // after "Start".
        StartRoutine(Steps());
    }
    void Update() override {
        calls.push_back(label + ".Update");
        // The entity only leaves at the end of the frame, so the updates of the others still
        // follow.
        if (destroySelfInUpdate) engine::Destroy(entity());
    }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { calls.push_back(label + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { calls.push_back(label + ".Quit"); }
    Routine Steps() {
        calls.push_back(label + ".routine0");
        // Gives up control until the next frame, where the rest runs after all updates and before
        // the late updates.
        co_await NextFrame();
        calls.push_back(label + ".routine1");
    }
};

class SystemRecorder : public FrameSystem {
public:
    void BeforeFrame() override { calls.push_back("input"); }
    void FixedStep(float) override { calls.push_back("physics"); }
    void Draw() override { calls.push_back("draw"); }
};

// Hands over the calls and empties the list, so the next check sees only what came after this one.
std::vector<std::string> Take() {
    auto out = calls;
    calls.clear();
    return out;
}

}  // namespace

TEST(FrameOrder, OneFrameRunsTheStepsInOrder) {
    // The scene names its components by type, so the type has to be known before the scene is
    // loaded. Being registered ahead of the harness, it reaches it as a start-up type does.
    TypeRegistry::Instance().Add<Recorder>();
    TestAssets assets;
    assets.Write("build.json", R"({"scenes": ["A"]})");
    assets.Scene("A", R"({"entities": [
        {"name": "first", "components": [{"type": "Recorder", "label": "a"}]},
        {"name": "second", "components": [{"type": "Recorder", "label": "b"}]}]})");
    engine::testing::Harness h;
    h.step = 1.0f / 50.0f;  // exactly one physics step per frame
    SystemRecorder sys;
    h.runtime.AddSystem(sys);
    calls.clear();
    ASSERT_TRUE(h.runtime.LoadScene("A"));
    EXPECT_TRUE(Take().empty()) << "a load waits for the next frame";

    h.Frame();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",  // 1. load
                                        "a.Resume", "b.Resume",                            // the start-up resume
                                        "input", "physics",                                // 2, 3
                                        "a.Start", "a.routine0", "b.Start", "b.routine0",  // 4 (routines run to their first wait)
                                        "a.Update", "b.Update",                            // 5
                                        "a.LateUpdate", "b.LateUpdate",                    // 7 (no routine is due yet)
                                        "draw"}));                                         // 8

    // The second frame has no load, resume or start left, only the steps that repeat and the
    // second half of the routines.
    h.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"input", "physics", "a.Update", "b.Update", "a.routine1", "b.routine1",
                                                "a.LateUpdate", "b.LateUpdate", "draw"}));
    // The recorder is declared after the harness and so is destroyed before it; it has to be taken
    // out while both exist.
    h.runtime.RemoveSystem(sys);
}

TEST(FrameOrder, DestroyedEntitiesLeaveAtTheEndOfTheFrame) {
    engine::testing::Harness h;
    Entity& e = h.runtime.CreateEntity("doomed");
    auto& r = e.AddComponent<Recorder>();
    r.label = "d";
    r.destroySelfInUpdate = true;
    Entity& other = h.runtime.CreateEntity("other");
    other.AddComponent<Recorder>().label = "o";
    // Drops the Awake and OnEnable calls made while the entities were set up.
    calls.clear();
    h.Frame();
    auto got = Take();
    // Awake/OnEnable ran at creation; this frame: resume, starts, updates, late update of the
    // survivor only, then the removal.
    std::vector<std::string> expected = {"d.Resume", "o.Resume", "d.Start",      "d.routine0",  "o.Start",    "o.routine0",
                                         "d.Update", "o.Update", "o.LateUpdate", "d.OnDisable", "d.OnDestroy"};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(h.runtime.FindEntity("doomed"), nullptr);
}

TEST(FrameOrder, InstantiatedDuringAFrameStartsInTheNext) {
    engine::testing::Harness h;
    // Uses up the start-up resume, which would otherwise appear among the calls of the entity made
    // below.
    h.Frame();
    calls.clear();
    Entity& e = h.runtime.CreateEntity("late");
    auto& r = e.AddComponent<Recorder>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"})) << "hooks run inside AddComponent";
    r.label = "n";
    h.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"n.Start", "n.routine0", "n.Update", "n.LateUpdate"}));
}

TEST(FrameOrder, PauseResumeAndQuitReachActiveBehaviours) {
    engine::testing::Harness h;
    h.runtime.CreateEntity("x").AddComponent<Recorder>().label = "x";
    Entity& off = h.runtime.CreateEntity("off");
    off.AddComponent<Recorder>().label = "off";
    // An inactive entity keeps its behaviour but must hear neither the pause nor the quit, so
    // "x.Pause" and "x.Resume" stand next to each other.
    off.SetActive(false);
    h.Frame();
    calls.clear();
    h.runtime.SetApplicationPaused(true);
    h.runtime.SetApplicationPaused(true);  // no second pause
    h.runtime.SetApplicationPaused(false);
    h.runtime.Quit();
    h.Frame();
    auto got = Take();
    EXPECT_EQ(got[0], "x.Pause");
    EXPECT_EQ(got[1], "x.Resume");
    // Counted and not looked up by position, since the frame may add calls of its own around it.
    EXPECT_EQ(std::count(got.begin(), got.end(), "x.Quit"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "off.Quit"), 0);
    EXPECT_TRUE(h.runtime.quitDelivered());
}

TEST(FrameOrder, PhysicsStepsFollowGameTime) {
    engine::testing::Harness h;
    SystemRecorder sys;
    h.runtime.AddSystem(sys);
    // Counts the physics steps since it was last called, because Take empties the list. A
    // comparison adds 1 when true and 0 when false.
    auto steps = [&] {
        int n = 0;
        for (auto& c : Take()) n += c == "physics";
        return n;
    };
    calls.clear();
    h.step = 0.1f;  // five 1/50 s steps of game time per frame
    h.Frame();
    EXPECT_EQ(steps(), 5);
    Time::SetTimeScale(0);
    h.Frames(10);
    EXPECT_EQ(steps(), 0) << "time scale 0 stops physics";
    Time::SetTimeScale(0.5f);
    h.Frame();
    EXPECT_EQ(steps(), 2);  // 0.05 s of game time: two steps, a remainder carried over
    // The last frame used 0.04 s of its 0.05 s and left 0.01 s. With another 0.05 s that makes
    // 0.06 s, which is three steps of 0.02 s.
    h.Frame();
    EXPECT_EQ(steps(), 3);
    Time::SetTimeScale(1);
    h.runtime.RemoveSystem(sys);
}
