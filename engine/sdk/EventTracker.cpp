/*
 * Turns each tracked event into a JSON entry in one shared record, created on first use.
 */
#include "engine/sdk/EventTracker.h"

namespace engine::sdk {

SdkRecord& EventTracker::record() {
    static SdkRecord r("event_tracker");
    return r;
}

void EventTracker::TrackEvent(const std::string& eventToken) {
    record().Add({{"call", "trackEvent"}, {"eventToken", eventToken}});
}

} // namespace engine::sdk
