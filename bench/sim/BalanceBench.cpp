#include "sim/CareerRunner.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>
#include <sys/resource.h>
#include <unistd.h>

// Careers on J worker processes, each job given the same share of work, so that a rate J times
// the one-job rate means the workers scale perfectly. Run on a quiet machine: other loads take
// cores away from the workers.
namespace {

double RunCareers(int jobs, int careers, int matches) {
    auto work = std::filesystem::temp_directory_path() / ("tennis-balance-bench-" + std::to_string(getpid()));
    CareerRunner::Options options;
    options.careersPerGroup = careers;
    options.matches = matches;
    options.skills = {0.8};
    options.levels = {0};
    options.jobs = jobs;
    options.executable = TENNIS_EXECUTABLE;
    options.workDir = work.string();
    std::atomic<bool> stop{false};
    auto outcomes = CareerRunner(options).Run(stop);
    std::filesystem::remove_all(work);
    int finished = 0;
    for (auto& o : outcomes) finished += o.finished;
    return finished;
}

// CPU time of the finished worker processes so far, user and system.
double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int Cores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace

// The machine's own ceiling: J threads of pure arithmetic, no memory traffic, no processes. On a
// shared or throttled host this does not reach J times the one-thread rate either, and the
// careers' scaling is best read against it.
static void BM_MachineCeiling(benchmark::State& state) {
    int jobs = int(state.range(0));
    double rounds = 0;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        std::vector<std::uint64_t> sinks(size_t(jobs) * 8);  // a cache line apart
        for (int j = 0; j < jobs; ++j)
            threads.emplace_back([&sinks, j] {
                std::uint64_t x = 88172645463325252ull + std::uint64_t(j);
                for (int i = 0; i < 400'000'000; ++i) {
                    x ^= x << 13;
                    x ^= x >> 7;
                    x ^= x << 17;
                }
                sinks[size_t(j) * 8] = x;
            });
        for (auto& t : threads) t.join();
        benchmark::DoNotOptimize(sinks.data());
        rounds += jobs;
    }
    state.counters["rounds_per_s"] = benchmark::Counter(rounds, benchmark::Counter::kIsRate);
    state.counters["jobs"] = jobs;
}
BENCHMARK(BM_MachineCeiling)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(Cores())
    ->UseRealTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3);

// Eight careers of three matches per job: with only two, the wall time is the slowest of two
// careers on some worker, and the share of time lost to that straggler grows with J.
// cpu_s_per_career tells the two kinds of loss apart: if it stays flat as J grows while the rate
// falls behind J times the one-job rate, the workers are waiting for cores, not doing more work.
// Three repetitions, read by their median, because a shared host varies from run to run.
static void BM_CareersPerSecond(benchmark::State& state) {
    int jobs = int(state.range(0));
    double careers = 0;
    double cpuBefore = ChildCpuSeconds();
    for (auto _ : state) careers += RunCareers(jobs, 8 * jobs, 3);
    state.counters["careers_per_s"] = benchmark::Counter(careers, benchmark::Counter::kIsRate);
    state.counters["cpu_s_per_career"] = careers > 0 ? (ChildCpuSeconds() - cpuBefore) / careers : 0;
    state.counters["jobs"] = jobs;
}
BENCHMARK(BM_CareersPerSecond)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(Cores())
    ->UseRealTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3);

// How near J jobs come to J times one job, measured as pairs run back to back (one job, then J)
// so that a change in the other loads of a shared machine falls on both halves of a pair alike:
// scaling = (careers per second of J jobs) / (J x careers per second of one job), each job given
// the same eight careers of three matches. Read the median of the three pairs.
static void BM_CareerScaling(benchmark::State& state) {
    int jobs = int(state.range(0));
    auto seconds = [](int j) {
        auto start = std::chrono::steady_clock::now();
        double careers = RunCareers(j, 8 * j, 3);
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return careers == 8 * j ? elapsed : 0.0;  // a lost career spoils the pair
    };
    double scaling = 0;
    for (auto _ : state) {
        double one = seconds(1), many = seconds(jobs);
        scaling = one > 0 && many > 0 ? one / many : 0;
    }
    state.counters["scaling"] = scaling;
    state.counters["jobs"] = jobs;
}
BENCHMARK(BM_CareerScaling)->Arg(2)->Arg(4)->Arg(Cores())->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

// 1,000 matches: 250 careers of four, on every core.
static void BM_ThousandMatches(benchmark::State& state) {
    double careers = 0;
    for (auto _ : state) careers += RunCareers(Cores(), 250, 4);
    state.counters["matches"] = careers * 4;
}
BENCHMARK(BM_ThousandMatches)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_MAIN();
