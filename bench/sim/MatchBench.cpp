#include "engine/core/Runtime.h"
#include "engine/core/Random.h"
#include "engine/net/HttpSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "app/TypeRegistration.h"
#include "sim/MatchSimulator.h"
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {
void RegisterTypes() {
    static bool done = [] {
        RegisterAllTypes();
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)done;
}
}  // namespace

// One frame of the match scene, headless, as it waits for the player's first serve (the
// scene at rest; frames with a rally are measured by BM_SimThroughput).
static void BM_MatchFrame(benchmark::State& state) {
    RegisterTypes();
    engine::Application::Init((std::filesystem::temp_directory_path() / "tennis-bench-frame").string());
    engine::testing::Harness h(7);
    h.AddSystem<engine::PhysicsWorld>();
    h.AddSystem<engine::HttpSystem>();
    if (auto loaded = h.Load("Match"); !loaded) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    h.Frames(120);
    for (auto _ : state) h.Frame();
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

// Whole matches played by the bot: game seconds per wall second.
static void BM_SimThroughput(benchmark::State& state) {
    RegisterTypes();
    double game = 0, wall = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        MatchSimulator::Options options;
        options.matches = 1;
        options.seed = seed++;
        options.skill = 0.8;
        MatchSimulator simulator(options);
        if (auto run = simulator.Run(); !run) {
            state.SkipWithError(run.error().c_str());
            return;
        }
        const auto& report = simulator.report();
        game += report["gameSeconds"].get<double>();
        wall += report["wallSeconds"].get<double>();
    }
    state.counters["times_real_time"] = wall > 0 ? game / wall : 0;
    // Frames of whole matches, rallies included, at the simulator's 1/60 s step.
    state.counters["us_per_frame"] = game > 0 ? wall * 1e6 / (game * 60) : 0;
}
BENCHMARK(BM_SimThroughput)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
