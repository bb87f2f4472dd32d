#pragma once
#include <functional>

namespace sdk {

// The threads on which the stand-ins answer, as the real SDKs answer on theirs: the one place
// where a stand-in's job meets a thread. The clock decides when a job runs (SdkRecord); the
// frame that runs it waits for it, so what it posts to the main thread is there in that frame
// and a headless run sees every answer in the same frame every time.
class SdkWorker {
public:
    // Runs `job` on a thread of its own and returns once it has finished.
    static void Run(std::function<void()> job);
};

}  // namespace sdk
