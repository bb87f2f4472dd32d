#include "sdk/EventTracker.h"

namespace sdk {

SdkRecord& EventTracker::record() {
    static SdkRecord* r = new SdkRecord("event_tracker");  // outlives the workers that still write to it
    return *r;
}

void EventTracker::TrackEvent(const std::string& eventToken) {
    record().Add({{"call", "trackEvent"}, {"eventToken", eventToken}});
}

}  // namespace sdk
