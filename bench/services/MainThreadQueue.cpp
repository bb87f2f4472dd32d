/*
 * Times TaskQueue with a single thread that posts and then drains, and with several posting
 * threads against one draining thread. The tasks only add one to a counter, so the figures are
 * mostly the queue's own cost.
 */
#include "services/utils/TaskQueue.h"
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>
#include <vector>

using Kestrova::Utils::TaskQueue;

// Post a batch from the draining thread, then drain it.
static void BM_PostAndDrain(benchmark::State& state) {
    TaskQueue queue;
    long ran = 0;
    const int batch = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) queue.Post([&ran] { ++ran; });
        queue.Drain();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostAndDrain)->Arg(1)->Arg(100)->Arg(10000);

// Worker threads post while the main thread drains: the contended path.
static void BM_PostFromWorkersAndDrain(benchmark::State& state) {
    const int workers = int(state.range(0)), perWorker = 2000;
    for (auto _ : state) {
        TaskQueue queue;
        std::atomic<int> posted{0};
        long ran = 0;
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w)
            threads.emplace_back([&] {
                for (int i = 0; i < perWorker; ++i) {
                    queue.Post([&ran] { ++ran; });
                    ++posted;
                }
            });
        while (posted < workers * perWorker) queue.Drain();
        for (auto& t : threads) t.join();
        // The count can reach its total after the last Drain in the loop has returned, so tasks
        // may still be waiting here.
        queue.Drain();
        benchmark::DoNotOptimize(ran);
    }
    // Items are tasks: four workers give 4 * 2000 = 8000 per iteration.
    state.SetItemsProcessed(state.iterations() * workers * perWorker);
}
// Wall time, because much of the work happens on threads other than the measured one.
BENCHMARK(BM_PostFromWorkersAndDrain)->Arg(1)->Arg(4)->UseRealTime();

BENCHMARK_MAIN();
