/*
 * Answers a dependency check on a worker thread with a scripted status. The status is read when
 * the check is requested, but its entry is written when the answer runs, just before the
 * continuation is called.
 */
#include "sdk/DependencyChecker.h"
#include "engine/core/Context.h"

namespace sdk {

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
    // Reached only by a value outside the enumerators, which a cast from an integer can produce.
    return "UnavailableOther";
}

namespace {
// The stand-in's record in the current context.
struct DependencyCheckerState {
    SdkRecord record{"dependencies", "dependencies"};
};
}  // namespace

SdkRecord& DependencyChecker::record() { return engine::Context::Current().Get<DependencyCheckerState>().record; }

void DependencyChecker::CheckAndFixDependenciesAsync(std::function<void(Status)> continuation) {
    int status = record().Scripted("status", 0);
    // Brings the number into the enum's range before the cast: -1 or 9 becomes 7,
    // UnavailableOther, while 0 to 7 pass unchanged.
    if (status < 0 || status > 7) status = 7;
    record().AnswerOnWorker([status, continuation = std::move(continuation)] {
        auto s = static_cast<Status>(status);
        record().Add({{"call", "checkDependencies"}, {"status", StatusName(s)}});
        if (continuation) continuation(s);
    });
}

}  // namespace sdk
