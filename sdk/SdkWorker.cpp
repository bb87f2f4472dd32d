#include "sdk/SdkWorker.h"
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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
#ifdef __EMSCRIPTEN__
    // The page has one thread: a job runs on it once the frame that asked has ended, as an
    // answer from a thread of its own arrives.
    emscripten_async_call(
        [](void* j) { std::unique_ptr<std::function<void()>>(static_cast<std::function<void()>*>(j))->operator()(); },
        new std::function<void()>(std::move(job)), 0);
    return;
#endif
    Pool& pool = ThePool();
    std::lock_guard guard(pool.mutex);
    pool.threads.emplace_back(std::move(job));
}

void SdkWorker::WaitIdle() { ThePool().Join(); }

void SdkWorker::Sleep(int milliseconds) {
#ifdef __EMSCRIPTEN__
    milliseconds = 0;  // waiting on the page's one thread would hold its frames
#endif
    if (milliseconds <= 0) return;
    Pool& pool = ThePool();
    std::unique_lock lock(pool.mutex);
    pool.wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return pool.stopping; });
}

void SdkWorker::Stop() { ThePool().Stop(); }

}  // namespace sdk
