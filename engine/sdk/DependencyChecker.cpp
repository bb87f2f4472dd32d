/*
 * Reports a dependency status taken from the settings instead of examining anything. The settings
 * are read on the calling thread; the delay, the record entry and the continuation follow in a
 * task given to SdkWorker, so a continuation must not count on running on the caller's thread.
 */
#include "engine/sdk/DependencyChecker.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/sdk/SdkWorker.h"
#include <chrono>
#include <thread>

namespace engine::sdk {

const char* DependencyChecker::StatusName(Status status) {
    switch (status) {
    case Status::Available: return "Available";
    case Status::UnavailableDisabled: return "UnavailableDisabled";
    case Status::UnavailableInvalid: return "UnavailableInvalid";
    case Status::UnavailableMissing: return "UnavailableMissing";
    case Status::UnavailablePermission: return "UnavailablePermission";
    case Status::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case Status::UnavailableUpdating: return "UnavailableUpdating";
    case Status::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value that matches no case.
    return "UnavailableOther";
}

SdkRecord& DependencyChecker::record() {
    static SdkRecord* r = new SdkRecord("dependencies");  // outlives the workers that still write to it
    return *r;
}

void DependencyChecker::CheckAndFixDependenciesAsync(std::function<void(Status)> continuation) {
    auto settings = SdkSettings::Section("dependencies");
    int status = SdkSettings::Value(settings, "status", 0);
    // A status of -1 or 9 becomes 7, so the cast below gets 0 to 7.
    if (status < 0 || status > 7) status = 7;
    int delayMs = SdkSettings::Value(settings, "delayMs", 0);
    SdkWorker::Run([status, delayMs, continuation = std::move(continuation)] {
        if (delayMs > 0) SdkWorker::Sleep(delayMs);
        auto s = static_cast<Status>(status);
        // Recorded before the continuation runs, and also when there is none.
        record().Add({{"call", "checkDependencies"}, {"status", StatusName(s)}});
        if (continuation) continuation(s);
    });
}

} // namespace engine::sdk
