/*
 * Takes analytics events and user properties and writes each accepted call to a record. The
 * collection switch and the properties live in the context's state behind one mutex. Events are
 * recorded even with collection off; their "collected" field carries the switch's value at that
 * moment.
 */
#include "sdk/AnalyticsSdk.h"
#include <stdexcept>

namespace sdk {
namespace {
void FailWhenTold() {
    if (AnalyticsSdk::record().Told("failEvents")) throw std::runtime_error("analytics stand-in: event rejected");
}
}  // namespace

SdkRecord& AnalyticsSdk::record() { return S().record; }

void AnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    {
        std::lock_guard guard(S()._mutex);
        S()._collection = enabled;
    }
    record().Add({{"call", "setCollectionEnabled"}, {"enabled", enabled}});
}

bool AnalyticsSdk::collectionEnabled() {
    std::lock_guard guard(S()._mutex);
    return S()._collection;
}

void AnalyticsSdk::LogEvent(const std::string& name) {
    // Runs before anything is recorded, so a rejected event leaves no entry.
    FailWhenTold();
    record().Add({{"call", "logEvent"}, {"name", name}, {"collected", collectionEnabled()}});
}

void AnalyticsSdk::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    FailWhenTold();
    nlohmann::json params = nlohmann::json::array();
    for (auto& p : parameters) {
        nlohmann::json v = std::visit([](const auto& x) { return nlohmann::json(x); }, p.value);
        // The index follows the order of the variant's alternatives in Parameter: an int64_t 3 is
        // labelled "int", 3.0 "double". Reordering them there would mislabel values here.
        const char* kind = p.value.index() == 0 ? "int" : p.value.index() == 1 ? "double" : "text";
        params.push_back({{"name", p.name}, {"type", kind}, {"value", v}});
    }
    record().Add({{"call", "logEvent"}, {"name", name}, {"parameters", params}, {"collected", collectionEnabled()}});
}

void AnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    {
        std::lock_guard guard(S()._mutex);
        S()._properties[name] = value;
    }
    record().Add({{"call", "setUserProperty"}, {"name", name}, {"value", value}});
}

std::map<std::string, std::string> AnalyticsSdk::UserProperties() {
    std::lock_guard guard(S()._mutex);
    // The copy is made while the lock is held, so the caller can read it without locking.
    return S()._properties;
}

}  // namespace sdk
