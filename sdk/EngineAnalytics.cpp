/*
 * Records custom events, each with its name and its values converted to JSON.
 */
#include "sdk/EngineAnalytics.h"
#include "engine/core/Context.h"

namespace sdk {

namespace {
// The stand-in's record in the current context.
struct EngineAnalyticsState {
    SdkRecord record{"engine_analytics"};
};
}  // namespace

SdkRecord& EngineAnalytics::record() { return engine::Context::Current().Get<EngineAnalyticsState>().record; }

void EngineAnalytics::CustomEvent(const std::string& name, const SdkValueMap& values) {
    // Starting from an object makes an event without values record {} rather than null.
    nlohmann::json params = nlohmann::json::object();
    for (auto& [k, v] : values) params[k] = ToJson(v);
    record().Add({{"call", "customEvent"}, {"name", name}, {"parameters", params}});
}

}  // namespace sdk
