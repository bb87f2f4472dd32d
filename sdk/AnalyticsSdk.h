#pragma once
#include "engine/core/Context.h"
#include "sdk/SdkRecord.h"
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

// The vendor's general analytics: events with integer, double and text parameters, user
// properties and the collection switch. Told by "analytics": {"failEvents": true} to reject
// events the way the real one throws.
class AnalyticsSdk {
public:
    struct Parameter {
        std::string name;
        std::variant<int64_t, double, std::string> value;
    };

    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool collectionEnabled();
    // Throw std::runtime_error when told to fail.
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static std::map<std::string, std::string> UserProperties();

    static SdkRecord& record();

private:
    // This stand-in's state in the current context.
    struct State {
        SdkRecord record{"analytics", "analytics"};
        std::mutex _mutex;
        bool _collection = false;
        std::map<std::string, std::string> _properties;
    };
    static State& S() { return engine::Context::Current().Get<State>(); }
};

}  // namespace sdk
