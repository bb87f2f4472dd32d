#pragma once
#include <functional>

namespace sdk {

// The threads on which the stand-ins answer, as the real SDKs answer on theirs. Every job gets
// its own thread; the process joins them all before it ends.
class SdkWorker {
public:
    static void Run(std::function<void()> job);
    // Blocks until every job started so far has finished (tests).
    static void WaitIdle();
    // A stand-in's scripted delay: ends early once the process is stopping, so a delay set in
    // a settings file never holds the process after it was asked to end.
    static void Sleep(int milliseconds);
    // Ends every Sleep now and from now on (the process is ending).
    static void Stop();
};

}  // namespace sdk
