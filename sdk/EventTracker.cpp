#include "sdk/EventTracker.h"
#include "engine/core/Context.h"

namespace sdk {

namespace {
// The stand-in's record in the current context.
struct EventTrackerState {
    SdkRecord record{"event_tracker"};
};
}  // namespace

SdkRecord& EventTracker::record() { return engine::Context::Current().Get<EventTrackerState>().record; }

void EventTracker::TrackEvent(const std::string& eventToken) {
    record().Add({{"call", "trackEvent"}, {"eventToken", eventToken}});
}

}  // namespace sdk
