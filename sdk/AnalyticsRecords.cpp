/*
 * Extracts what four analytics records gained over a stretch of a session. Now notes each record's
 * length and Since returns the entries past those lengths, so the mark has to be taken before the
 * calls of interest.
 */
#include "sdk/AnalyticsRecords.h"
#include "sdk/AnalyticsSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/EngineAnalytics.h"
#include "sdk/EventTracker.h"

namespace sdk {
namespace {

struct Backend {
    const char* name;
    SdkRecord& (*record)();
};
// The names `tennis analytics` shows them by.
const Backend kBackends[] = {
    {"engine", &EngineAnalytics::record},
    {"firebase", &AnalyticsSdk::record},
    {"appsflyer", &AttributionSdk::record},
    {"tracker", &EventTracker::record},
};

}  // namespace

AnalyticsRecords::Mark AnalyticsRecords::Now() {
    Mark mark{};
    // Mark and kBackends pair up by index, so the table needs a row for each slot of Mark.
    for (size_t i = 0; i < mark.size(); ++i) mark[i] = kBackends[i].record().Entries().size();
    return mark;
}

nlohmann::json AnalyticsRecords::Since(const Mark& mark) {
    nlohmann::json out = nlohmann::json::object();
    for (size_t i = 0; i < mark.size(); ++i) {
        // This is a copy, so erasing the time and moving entries out leaves the record itself
        // untouched.
        auto entries = kBackends[i].record().Entries();
        nlohmann::json calls = nlohmann::json::array();
        for (size_t k = mark[i]; k < entries.size(); ++k) {
            entries[k].erase("at");
            calls.push_back(std::move(entries[k]));
        }
        out[kBackends[i].name] = std::move(calls);
    }
    return out;
}

}  // namespace sdk
