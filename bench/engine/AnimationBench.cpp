#include "app/TypeRegistration.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/presentation/AnimationController.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include <benchmark/benchmark.h>
#include <filesystem>

// The animation system's share of a match frame: every controller of the match scene with a
// full crowd (late in a tournament nearly every seat is taken) advanced and sampled once.
static void BM_AnimateMatchScene(benchmark::State& state) {
    static bool registered = [] {
        RegisterAllTypes();
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)registered;
    engine::Application::Init((std::filesystem::temp_directory_path() / "tennis-bench-animation").string());
    engine::testing::Harness h(3);
    engine::PlayerPrefs::SetInt("Tournament Match Number", int(state.range(0)));
    if (auto loaded = h.Load("Match"); !loaded) {
        state.SkipWithError(loaded.error().c_str());
        return;
    }
    h.Frames(30);
    // Everyone cheering: the busiest moment for the crowd's controllers.
    auto controllers = h.runtime.FindObjectsOfType<engine::AnimationController>();
    for (auto* c : controllers) c->SetTrigger("Cheer");
    engine::AnimationSystem animation;
    for (auto _ : state) animation.Draw();
    state.counters["controllers"] = double(controllers.size());
}
BENCHMARK(BM_AnimateMatchScene)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
