// The frame rate of the match as the player sees it: the whole frame (game, physics, drawing
// the scene, the crowd and the interface) at 540 x 960, offscreen. Run it pinned to two cores to
// measure the software renderer: taskset -c 0,1 bench_RenderBench
// MatchFrame is the match in play, the camera behind the player showing the whole court, the
// stands and the crowd. StartScreenFrame is the match scene before the first serve: the start
// panel over the view from behind the player across the court to the stands and the whole
// crowd; on a fresh install the instructions are open over it too. LevelMenuFrame is a returning
// player's level menu over that view.
// Each draws a fixed number of frames, the same frames every run, so a change is measured on the
// same pictures: a run timed to a minimum would play on until the match ends, and draw the
// results scene, whose render textures cost several times a rally, in the match's figure.
// bench/render/compare_freetennis.sh sets these beside freetennis under Xvfb.
#include "app/TypeRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/GuiSystem.h"
#include "render/RenderSystem.h"
#include "sim/PointerBot.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {

struct Windowed {
    engine::testing::Harness harness;
    render::RenderSystem view;
    PointerBot bot{7, 1.0, 1.0f / 60.0f};
    std::unique_ptr<engine::GuiSystem> gui;
    std::string error;

    explicit Windowed(int w, int h) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        RegisterAllTypes();
        render::Window::Options o;
        o.width = w;
        o.height = h;
        o.visible = false;
        if (!view.Open(o, error)) return;
        gui = std::make_unique<engine::GuiSystem>(view.gui());
        harness.AddSystem<engine::PhysicsWorld>();
        harness.host.SetInput(&bot);
        view.AddCovers(harness.host);
        harness.host.AddSystem(*gui);
        harness.host.AddSystem(view);
    }
    ~Windowed() { harness.host.Shutdown(); }
};

// Frames of the match scene after `warmUp` ones, with the bot playing or nobody touching; with
// `levelMenu`, the start panel's Tournaments button is tapped first.
void TimeFrames(benchmark::State& state, bool play, bool freshInstall, int warmUp, bool levelMenu = false) {
    Windowed w(540, 960);
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    if (!play) w.harness.host.SetInput(levelMenu ? &w.harness.input : nullptr);
    if (!freshInstall) engine::PlayerPrefs::SetInt("SHOW INSTRUCTIONS", 999);  // seen them before
    if (auto e = w.harness.Load("Match"); !e) {
        state.SkipWithError(e.error().c_str());
        return;
    }
    if (levelMenu) {
        w.harness.Frames(2);
        engine::Entity* button = w.harness.runtime.FindEntity("Canvas/Start Panel/Tournament Button");
        engine::Entity* menu = w.harness.runtime.FindEntity("Canvas/Start Panel/Level Menu");
        if (!button || !menu) {
            state.SkipWithError("the match scene has no Tournaments button or level menu");
            return;
        }
        glm::vec2 at(button->transform().position());
        w.harness.input.Press(at);
        w.harness.input.Release(at);
        w.harness.Frames(3);
        if (!menu->activeInHierarchy()) {
            state.SkipWithError("the level menu did not open");
            return;
        }
    }
    w.harness.Frames(warmUp);
    w.view.FinishDrawing();  // the warm-up's frames are drawn before the clocks start
    std::clock_t cpu = std::clock();
    auto wall = std::chrono::steady_clock::now();
    for (auto _ : state) w.harness.Frame();
    w.view.FinishDrawing();  // a frame counts once it is drawn
    double cpuSeconds = double(std::clock() - cpu) / CLOCKS_PER_SEC;
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    double frames = double(state.iterations());
    state.counters["fps"] = frames / wallSeconds;
    // Every thread of the process counts, the renderer's workers too.
    state.counters["frames_per_cpu_second"] = cpuSeconds > 0 ? frames / cpuSeconds : 0;
}

void MatchFrame(benchmark::State& state) {
    TimeFrames(state, true, false, 120);  // the crowd seated, the first serve under way
}
BENCHMARK(MatchFrame)->Unit(benchmark::kMillisecond)->Iterations(1500);

// The start panel and its buttons shown, the instructions open on a fresh install.
void StartScreenFrame(benchmark::State& state) { TimeFrames(state, false, state.range(0) == 1, 240); }
BENCHMARK(StartScreenFrame)->ArgName("fresh_install")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1000);

// A returning player's level menu: its tiles over the start screen, which shows through a black
// veil.
void LevelMenuFrame(benchmark::State& state) { TimeFrames(state, false, false, 240, true); }
BENCHMARK(LevelMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(1000);

// From nothing to the first frame of the match drawn: window, GL, fonts, models, scene.
void StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Windowed w(540, 960);
        if (!w.error.empty()) {
            state.SkipWithError(w.error.c_str());
            return;
        }
        (void)w.harness.Load("Match");
        w.harness.Frame();
        benchmark::DoNotOptimize(w.view.framesDrawn());
    }
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
