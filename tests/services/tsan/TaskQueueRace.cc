// Many threads post to the main-thread queue while one thread drains it, as the SDK
// continuations do. Built alone with ThreadSanitizer: any data race fails the run.
#include "services/utils/TaskQueue.h"
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

int main() {
    Kestrova::Utils::TaskQueue queue;
    constexpr int threads = 8, perThread = 2000;
    std::atomic<int> posted{0};
    int ran = 0;  // touched only by the draining thread
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) {
                queue.Post([&] {
                    ++ran;
                    if (ran % 100 == 0) queue.Post([&] { ++ran; });  // a task posting a task
                });
                ++posted;
            }
        });
    while (posted < threads * perThread) queue.Drain();
    for (auto& w : workers) w.join();
    queue.Drain();
    const int expected = threads * perThread + threads * perThread / 100;
    if (ran < threads * perThread || queue.Count() != 0) {
        std::fprintf(stderr, "ran %d of at least %d tasks, %zu left\n", ran, expected, queue.Count());
        return 1;
    }
    return 0;
}
