#include "sdk/SdkWorker.h"
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {
namespace {

struct Pool {
    std::mutex mutex;
    std::vector<std::thread> threads;
    std::condition_variable wake;
    bool stopping = false;
    ~Pool() {
        Stop();
        Join();
    }
    void Stop() {
        {
            std::lock_guard guard(mutex);
            stopping = true;
        }
        wake.notify_all();
    }
    void Join() {
        for (;;) {
            std::vector<std::thread> batch;
            {
                std::lock_guard guard(mutex);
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

}  // namespace

void SdkWorker::Run(std::function<void()> job) {
    Pool& pool = ThePool();
    std::lock_guard guard(pool.mutex);
    pool.threads.emplace_back(std::move(job));
}

void SdkWorker::WaitIdle() { ThePool().Join(); }

void SdkWorker::Sleep(int milliseconds) {
    if (milliseconds <= 0) return;
    Pool& pool = ThePool();
    std::unique_lock lock(pool.mutex);
    pool.wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return pool.stopping; });
}

void SdkWorker::Stop() { ThePool().Stop(); }

}  // namespace sdk
