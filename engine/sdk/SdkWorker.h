#pragma once
#include <functional>

namespace engine::sdk {

// The threads on which the stand-ins answer, as the real SDKs answer on theirs. Every job gets
// its own thread; the process joins them all before it ends.
class SdkWorker {
public:
    static void Run(std::function<void()> job);
    // Blocks until every job started so far has finished (tests).
    static void WaitIdle();
};

} // namespace engine::sdk
