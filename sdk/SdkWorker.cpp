#include "sdk/SdkWorker.h"
#include <thread>

namespace sdk {

void SdkWorker::Run(std::function<void()> job) { std::thread(std::move(job)).join(); }

}  // namespace sdk
