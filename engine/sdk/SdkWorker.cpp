/*
 * Starts one thread per job and keeps its handle in a shared pool, which is joined by WaitIdle or
 * when the static pool is destroyed at exit.
 */
#include "engine/sdk/SdkWorker.h"
#include <mutex>
#include <thread>
#include <vector>

namespace engine::sdk {
namespace {

struct Pool {
    std::mutex mutex;
    std::vector<std::thread> threads;
    ~Pool() { Join(); }
    void Join() {
        for (;;) {
            std::vector<std::thread> batch;
            {
                std::lock_guard guard(mutex);
                // Taking the handles out lets the joins run unlocked; a job calling Run would
                // otherwise block on the mutex while being waited for.
                batch.swap(threads);
            }
            if (batch.empty()) return;
            for (auto& t : batch) t.join();  // jobs may start further jobs
        }
    }
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

void SdkWorker::Run(std::function<void()> job) {
    Pool& pool = ThePool();
    std::lock_guard guard(pool.mutex);
    pool.threads.emplace_back(std::move(job));
}

void SdkWorker::WaitIdle() { ThePool().Join(); }

} // namespace engine::sdk
