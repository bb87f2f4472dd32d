#pragma once
#include "engine/sdk/SdkRecord.h"
#include <string>

namespace engine::sdk {

// The second attribution SDK: one track call with an event token.
class EventTracker {
public:
    static void TrackEvent(const std::string& eventToken);
    static SdkRecord& record();
};

} // namespace engine::sdk
