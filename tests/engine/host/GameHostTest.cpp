#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/host/GameHost.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/HttpSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "../TestScenes.h"
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

// The scene loader creates the listeners, so this list outside them is how tests hear from them,
// even after they are destroyed.
std::vector<std::string> heard;

class Listener : public Behaviour {
public:
    // The scene text refers to the component by this string, so the two must match.
    void Fields(FieldVisitor& f) override { f.Type("HostListener"); }
    void Update() override {
        if (Input::GetMouseButtonDown(0)) heard.push_back("press");
    }
    void OnApplicationQuit() override { heard.push_back("quit"); }
    void OnDestroy() override { heard.push_back("destroy"); }
};

class CountingSystem : public FrameSystem {
public:
    int draws = 0;
    void Draw() override { ++draws; }
};

struct HostScenes {
    HostScenes() {
        TypeRegistry::Instance().Add<Listener>();
        // The order sets the build indices: Court is 0, which is what LoadFirstScene takes by
        // default, and Broken is 1.
        assets.Write("build.json", R"({"scenes": ["Court", "Broken"]})");
        assets.Scene("Court", R"({"entities": [{"name": "ear", "components": [{"type": "HostListener"}]}]})");
        assets.Scene("Broken", R"({"entities": [{"name": "x", "components": [{"type": "NoSuchType"}]}]})");
        // The list outlives each test, so entries from an earlier host have to be dropped.
        heard.clear();
    }
    // As a member it is built before the constructor body runs, so the asset root already points
    // at the temporary folder when the files are written.
    TestAssets assets;
};

}  // namespace

TEST(GameHost, BuildsTheStandardSystemsAndStepsTheFirstScene) {
    HostScenes scenes;
    ScriptedInput input;
    // With a fixed step, Frame without an argument advances time by 0.25 s however long the frame
    // really took.
    GameHost host({.input = &input, .fixedStep = 0.25f});
    ASSERT_NE(host.physics(), nullptr);
    ASSERT_NE(host.http(), nullptr);
    EXPECT_EQ(host.runtime().GetSystem<PhysicsWorld>(), host.physics());
    ASSERT_TRUE(host.LoadFirstScene().ok());

    input.Press({10, 10});
    // Loading only requests the scene. This first frame applies it and already updates the
    // listener, so the press queued above is heard.
    ASSERT_TRUE(host.Frame().ok());
    EXPECT_EQ(host.runtime().activeScene()->name(), "Court");
    EXPECT_FLOAT_EQ(Time::time(), 0.25f);
    ASSERT_TRUE(host.Frame().ok());
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
    // One entry after two frames shows that the button counts as newly pressed in a single frame.
    EXPECT_EQ(heard, std::vector<std::string>{"press"});
}

TEST(GameHost, ScenesThatCannotLoadAreReported) {
    HostScenes scenes;
    GameHost host({.physics = false, .http = false});
    EXPECT_EQ(host.physics(), nullptr);

    // Two scenes are listed, so index 2 is the first one past the end.
    auto outside = host.LoadFirstScene(2);
    ASSERT_FALSE(outside.ok());
    EXPECT_NE(outside.error().find("build index 2"), std::string::npos) << outside.error();
    auto unlisted = host.LoadFirstScene("Lobby");
    ASSERT_FALSE(unlisted.ok());
    EXPECT_NE(unlisted.error().find("'Lobby'"), std::string::npos) << unlisted.error();

    // A listed scene whose file does not build fails the frame that applies it, and only that one.
    ASSERT_TRUE(host.LoadFirstScene("Broken").ok());
    // The name is in the build list, so the load call succeeds. The unknown component type comes
    // to light when this frame builds the scene.
    auto frame = host.Frame(0.1f);
    ASSERT_FALSE(frame.ok());
    EXPECT_NE(frame.error().find("NoSuchType"), std::string::npos) << frame.error();
    EXPECT_TRUE(host.Frame(0.1f).ok());
}

TEST(GameHost, ShutdownDeliversQuitThenDestroysThenRemovesTheSystems) {
    for (bool quitOnShutdown : {true, false}) {
        SCOPED_TRACE(quitOnShutdown);
        HostScenes scenes;
        // Declared outside the host's scope, so the system is still alive while the host removes
        // it and afterwards when its count is used.
        CountingSystem extra;
        {
            GameHost host({.physics = false, .http = false, .quitOnShutdown = quitOnShutdown});
            host.AddSystem(extra);
            ASSERT_TRUE(host.LoadFirstScene().ok());
            ASSERT_TRUE(host.Frame(0.1f).ok());
            int draws = extra.draws;
            host.Shutdown();
            // Delivering the quit takes one more frame, which also draws. Without it, shutdown
            // draws nothing further.
            EXPECT_EQ(extra.draws, draws + (quitOnShutdown ? 1 : 0));
            EXPECT_EQ(host.runtime().GetSystem<CountingSystem>(), nullptr);
            host.Shutdown();  // a second call, and the destructor's, change nothing
        }
        using Calls = std::vector<std::string>;
        // The host has left its scope by now, so this also proves that its destructor repeats no
        // callback after an explicit shutdown.
        EXPECT_EQ(heard, (quitOnShutdown ? Calls{"quit", "destroy"} : Calls{"destroy"}));
    }
}

TEST(GameHost, AMeasuredClockStartsAtZeroThenFollowsTheWallClock) {
    // No fixed step is given and no time is passed to Frame, so the host measures its own deltas.
    // The first frame has no earlier reading, which makes its delta 0.
    GameHost host({.physics = false, .http = false});
    ASSERT_TRUE(host.Frame().ok());
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    // The pause makes sure that real time passes between the two readings.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(host.Frame().ok());
    EXPECT_GT(Time::deltaTime(), 0.0f);
}
