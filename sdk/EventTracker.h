#pragma once
#include "sdk/SdkRecord.h"
#include <string>

namespace sdk {

// The second attribution SDK: one track call with an event token.
class EventTracker {
public:
    static void TrackEvent(const std::string& eventToken);
    static SdkRecord& record();
};

}  // namespace sdk
