#pragma once
#include "sdk/SdkRecord.h"
#include <cstdint>
#include <functional>

namespace sdk {

// The analytics vendor's check that its dependencies are present. Answers on a worker thread
// with the status from the stand-in settings ("dependencies": {"status", "delayMs"}); available
// when nothing is set.
class DependencyChecker {
public:
    enum class Status : int32_t {
        Available = 0,
        UnavailableDisabled = 1,
        UnavailableInvalid = 2,
        UnavailableMissing = 3,
        UnavailablePermission = 4,
        UnavailableUpdateRequired = 5,
        UnavailableUpdating = 6,
        UnavailableOther = 7,
    };
    static const char* StatusName(Status status);
    static void CheckAndFixDependenciesAsync(std::function<void(Status)> continuation);
    static SdkRecord& record();
};

}  // namespace sdk
