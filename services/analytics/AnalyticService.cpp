/*
 * Sends one analytics event to up to three back ends. LogEvent checks the global switch,
 * optionally writes the event to the log, turns the selector into a Route and calls the sender for
 * each flag that is set. The Firebase and attribution senders then check their own readiness flag
 * and return early while it is false, so an event can appear in the log and still not be sent.
 * Nothing is queued for a later retry.
 */
#include "services/analytics/AnalyticService.h"
#include "engine/core/Log.h"
#include "sdk/AttributionSdk.h"
#include "sdk/EngineAnalytics.h"
#include "services/bootstrap/FirebaseManager.h"
#include <exception>

namespace Kestrova::Utils {
namespace {

// One flag per back end; the flags are independent, so one event can go to several.
struct Route {
    bool engine, firebase, appsflyer;
};

// Maps a selector to its back ends; for example, ENGINE_FIREBASE gives {true, true, false}, so the
// attribution SDK is skipped.
Route RouteOf(ANALYTIC_MODULE type) {
    switch (type) {
    case ENGINE: return {true, false, false};
    case FIREBASE: return {false, true, false};
    case APPSFLYER: return {false, false, true};
    case ENGINE_FIREBASE: return {true, true, false};
    case ENGINE_APPFLYER: return {true, false, true};
    case ENGINE_FACEBOOK: return {false, false, false};
    case ENGINE_APPFLYER_FACEBOOK: return {true, false, true};
    case ENGINE_FACEBOOK_FIREBASE: return {true, true, false};
    case ALL_EXCLUDE_APPSFLYER: return {true, true, false};
    case ALL:
    case FACEBOOK:
    case ENGINE_FIREBASE_APPSFLYER:
    // A value outside the listed cases also goes to all three back ends.
    default: return {true, true, true};
    }
}

}  // namespace

void AnalyticService::LogEvent(const std::string& customEventName, const std::optional<EventData>& eventData,
                               ANALYTIC_MODULE type) {
    if (!isEnableAnalytics) return;
    if (isShowDebugLog) {
        engine::Log::Info("==========EVENT NAME: " + customEventName + "=========");
        if (eventData) {
            const std::string stars(72, '*');
            engine::Log::Info(stars);
            for (auto& [key, value] : *eventData) engine::Log::Info("PARA NAME: " + key + " - PARA VALUE: " + sdk::ToText(value));
            engine::Log::Info(stars);
        }
    }
    Route route = RouteOf(type);
    if (route.engine) EngineLogEvent(customEventName, eventData);
    if (route.firebase) FirebaseLogEvent(customEventName, eventData);
    if (route.appsflyer) AppsFlyerLogEvent(customEventName, eventData);
}

void AnalyticService::EngineLogEvent(const std::string& name, const std::optional<EventData>& eventData) {
    // The engine call takes a map in either case, so a missing one becomes an empty map.
    sdk::EngineAnalytics::CustomEvent(name, eventData ? *eventData : EventData{});
}

void AnalyticService::FirebaseLogEvent(const std::string& name, const std::optional<EventData>& eventData) {
    if (!FirebaseManager::Instance().IsFirebaseAnalyticInitSuccess()) return;
    // The LogEvent overload without parameters sends its name as given, so the name has to be
    // normalised here.
    std::string normalised = FirebaseManager::ValidateFirebaseName(name);
    if (eventData) FirebaseManager::LogEvent(normalised, *eventData);
    else FirebaseManager::LogEvent(normalised);
}

void AnalyticService::AppsFlyerLogEvent(const std::string& eventName, const std::optional<EventData>& para) {
    if (!isInitAppFlyerSuccess) return;
    // Caught with a map too: an SDK failure must not escape into the caller's frame.
    try {
        if (para) {
            // The map is a member reused between events; without the clear, keys of an earlier
            // event would be sent with this one.
            paraConvert.clear();
            for (auto& [key, value] : *para) paraConvert[key] = sdk::ToText(value);
            sdk::AttributionSdk::TrackRichEvent(eventName, paraConvert);
        } else {
            sdk::AttributionSdk::TrackRichEvent(eventName, {{"test", "test"}});
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AF TrackRichEvent messageError: ") + e.what());
    }
}

}  // namespace Kestrova::Utils
