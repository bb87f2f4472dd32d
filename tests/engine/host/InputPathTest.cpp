#include "engine/core/Runtime.h"
#include "engine/host/GameHost.h"
#include "engine/input/ScriptedInput.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace engine;

namespace {

// What the game hears of the pointer.
class Finger : public Behaviour {
public:
    int presses = 0, heldFrames = 0;
    void Update() override {
        presses += Input::GetMouseButtonDown();
        heldFrames += Input::GetMouseButton() || Input::touchCount() > 0;
    }
};

// A host as each command builds it, with a scripted pointer as its source.
struct Host {
    std::unique_ptr<engine::testing::Harness> harness;
    std::unique_ptr<ScriptedInput> script;
    std::unique_ptr<GameHost> own;
    GameHost& host() { return harness ? harness->host : *own; }
    ScriptedInput& input() { return harness ? harness->input : *script; }
    void Frame() { (void)(harness ? host().Frame(harness->step) : host().Frame()); }
};

Host TestHarness() {
    Host h;
    h.harness = std::make_unique<engine::testing::Harness>();
    return h;
}
// `tennis play --headless` and `tennis console`: no source of their own, given one here.
Host Headless(GameHost::Options options) {
    Host h;
    h.script = std::make_unique<ScriptedInput>();
    h.own = std::make_unique<GameHost>(options);
    h.own->SetInput(h.script.get());
    return h;
}
// `tennis sim`: its finger is its source from the start.
Host Simulator() {
    Host h;
    h.script = std::make_unique<ScriptedInput>();
    h.own = std::make_unique<GameHost>(GameHost::Options{.input = h.script.get(), .fixedStep = 1.0f / 60.0f, .poses = false});
    return h;
}

}  // namespace

TEST(InputPath, EveryHostGivesAPressOnAButtonToTheButtonAndOneBesideItToTheGame) {
    struct HostCase {
        const char* name;
        std::function<Host()> make;
    };
    const HostCase hosts[] = {
        {"the tests' harness", TestHarness},
        {"headless play", [] { return Headless({}); }},
        {"the console", [] { return Headless({.fixedStep = 1.0f / 60.0f, .physics = false}); }},
        {"the simulator", Simulator},
    };
    struct PressCase {
        const char* what;
        glm::vec2 at;
        float alpha;  // the button's
        int clicks;
        bool game;
    };
    const PressCase presses[] = {
        {"on the button", {210, 190}, 1, 1, false},
        {"beside it", {300, 190}, 1, 0, true},
        {"on a button too faint to see", {210, 190}, 0.002f, 0, true},
        {"on a faint button still drawn", {210, 190}, 0.005f, 1, false},
    };
    for (const HostCase& hc : hosts)
        for (const PressCase& pc : presses) {
            SCOPED_TRACE(std::string(hc.name) + ", " + pc.what);
            Host h = hc.make();
            Runtime& rt = h.host().runtime();
            Finger& finger = rt.CreateEntity("Game").AddComponent<Finger>();
            Entity& e = rt.CreateEntity("Button");
            e.transform().SetPosition({200, 200, 0});
            auto& image = e.AddComponent<Image>();
            image.size = {80, 60};
            image.color.a = pc.alpha;
            int clicks = 0;
            e.AddComponent<Button>().AddListener([&clicks] { ++clicks; });
            h.Frame();
            h.input().Press(pc.at);
            h.input().Release(pc.at);
            for (int i = 0; i < 3; ++i) h.Frame();
            EXPECT_EQ(clicks, pc.clicks);
            EXPECT_EQ(finger.presses > 0, pc.game);
            EXPECT_EQ(finger.heldFrames > 0, pc.game);
            h.host().Shutdown();
        }
}
