#pragma once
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
    static void Reset();

private:
    static inline std::mutex _mutex;
    static inline bool _collection = false;
    static inline std::map<std::string, std::string> _properties;
};

}  // namespace sdk
