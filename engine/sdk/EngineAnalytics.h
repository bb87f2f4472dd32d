#pragma once
#include "engine/sdk/SdkRecord.h"
#include "engine/sdk/SdkValue.h"
#include <string>

namespace engine::sdk {

// The engine's own analytics service: custom events with a value map.
class EngineAnalytics {
public:
    static void CustomEvent(const std::string& name, const SdkValueMap& values);
    static SdkRecord& record();
};

} // namespace engine::sdk
