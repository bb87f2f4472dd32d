#include "sdk/EngineAnalytics.h"

namespace sdk {

SdkRecord& EngineAnalytics::record() {
    static SdkRecord* r = new SdkRecord("engine_analytics");  // outlives the workers that still write to it
    return *r;
}

void EngineAnalytics::CustomEvent(const std::string& name, const SdkValueMap& values) {
    nlohmann::json params = nlohmann::json::object();
    for (auto& [k, v] : values) params[k] = ToJson(v);
    record().Add({{"call", "customEvent"}, {"name", name}, {"parameters", params}});
}

}  // namespace sdk
