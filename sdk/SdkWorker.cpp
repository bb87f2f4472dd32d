#include "sdk/SdkWorker.h"
#include <thread>

namespace sdk {

void SdkWorker::Run(std::function<void()> job) {
#ifdef __EMSCRIPTEN__
    job();  // the page has one thread, and no shared memory to ask its server for
#else
    std::thread(std::move(job)).join();
#endif
}

}  // namespace sdk
