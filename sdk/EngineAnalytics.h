#pragma once
#include "sdk/SdkRecord.h"
#include "sdk/SdkValue.h"
#include <string>

namespace sdk {

// The engine's own analytics service: custom events with a value map.
class EngineAnalytics {
public:
    static void CustomEvent(const std::string& name, const SdkValueMap& values);
    static SdkRecord& record();
};

}  // namespace sdk
