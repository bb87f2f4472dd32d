#include "engine/core/Runtime.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

using namespace engine;

namespace {

class Mover : public Behaviour {
public:
    float speed = 1;
    // The step is fixed per frame, not scaled by time: at speed 1, 1000 frames move z by about 1.
    void Update() override { transform().SetLocalPosition(transform().localPosition() + glm::vec3(0, 0, speed * 0.001f)); }
};

class Empty : public Behaviour {};

class Ticker : public Behaviour {
public:
    long long ticks = 0;
    // Never finishes: each resume adds a tick and waits again, so the number of waiting routines
    // stays constant.
    Routine Tick() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
};

}  // namespace

// Engine overhead per behaviour per frame: a frame with N behaviours that do nothing.
static void BM_FrameWithEmptyBehaviours(benchmark::State& state) {
    engine::testing::Harness h;
    for (int i = 0; i < state.range(0); ++i) h.runtime.CreateEntity("e").AddComponent<Empty>();
    h.Frame();
    for (auto _ : state) h.Frame();
    state.counters["ns_per_behaviour"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyBehaviours)->Arg(1000);

// The same with behaviours that move their transform, for scale.
static void BM_FrameWithMovers(benchmark::State& state) {
    engine::testing::Harness h;
    for (int i = 0; i < state.range(0); ++i) h.runtime.CreateEntity("e").AddComponent<Mover>();
    h.Frame();
    for (auto _ : state) h.Frame();
    state.counters["ns_per_behaviour"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithMovers)->Arg(1000);

// One routine resume: 1000 routines waiting a frame, resumed once per frame.
static void BM_RoutineResume(benchmark::State& state) {
    engine::testing::Harness h;
    auto& t = h.runtime.CreateEntity("t").AddComponent<Ticker>();
    const int n = 1000;
    for (int i = 0; i < n; ++i) t.StartRoutine(t.Tick());
    h.Frame();
    for (auto _ : state) h.Frame();
    state.counters["ns_per_resume"] =
        benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume);

// A durable store write (committed before it returns).
static void BM_StoreWrite(benchmark::State& state) {
    // The process id keeps simultaneous runs out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("tennis-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // This scope destroys the store before its folder is deleted.
        SqlitePreferenceStore store((dir / "prefs.sqlite").string());
        int i = 0;
        // The value changes each time, so no write repeats the one before.
        for (auto _ : state) store.Set("Diamonds", ++i);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWrite)->Repetitions(5)->ReportAggregatesOnly(true);

// A search by a type spread over several concrete ones, as the interface's drawer and pointer
// make every frame: N graphics of three kinds, created interleaved. Arg 1: the list the search
// builds (gathered, sorted, cast); arg 0: the walk in place.
static void BM_SearchGraphics(benchmark::State& state) {
    engine::testing::Harness h;
    for (int i = 0; i < 200; ++i) {
        Entity& e = h.runtime.CreateEntity("g");
        if (i % 3 == 0) e.AddComponent<Image>();
        else if (i % 3 == 1) e.AddComponent<Text>();
        else e.AddComponent<RawImage>();
    }
    float area = 0;
    for (auto _ : state) {
        if (state.range(0))
            for (Graphic* g : h.runtime.FindObjectsOfType<Graphic>()) area += g->size.x;
        else
            for (Graphic& g : h.runtime.ObjectsOfType<Graphic>()) area += g.size.x;
        benchmark::DoNotOptimize(area);
    }
}
BENCHMARK(BM_SearchGraphics)->Arg(1)->Arg(0);

BENCHMARK_MAIN();
