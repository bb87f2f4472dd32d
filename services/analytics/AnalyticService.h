#pragma once
#include "sdk/SdkValue.h"
#include "services/analytics/ANALYTIC_MODULE.h"
#include "services/utils/SingletonMono.h"
#include <map>
#include <optional>
#include <string>

namespace Kestrova::Utils {

// A parameter map of an analytics event, in the caller's order.
using EventData = sdk::SdkValueMap;

// The one call through which the service layer records an analytics event: written to the
// log, then routed to the engine's analytics, the vendor's general analytics and the
// attribution SDK as the selector says. A back end that is not ready drops the event.
class AnalyticService : public SingletonMono<AnalyticService> {
public:
    void Fields(engine::FieldVisitor& f) override { f.Type("AnalyticService"); }
    bool isShowDebugLog = true;
    bool isEnableAnalytics = true;
    bool isInitAppFlyerSuccess = false;
    std::map<std::string, std::string> paraConvert;

    void LogEvent(const std::string& customEventName, const std::optional<EventData>& eventData, ANALYTIC_MODULE type);
    void AppsFlyerLogEvent(const std::string& eventName, const std::optional<EventData>& para);
    bool IsInitAppFlyerSuccess() const { return isInitAppFlyerSuccess; }
    void SetIsInitAppFlyerSuccess(bool value) { isInitAppFlyerSuccess = value; }

private:
    void EngineLogEvent(const std::string& name, const std::optional<EventData>& eventData);
    void FirebaseLogEvent(const std::string& name, const std::optional<EventData>& eventData);
    void FacebookLogEvent(const std::string& name, const std::optional<EventData>& eventData) {}
};

}  // namespace Kestrova::Utils
