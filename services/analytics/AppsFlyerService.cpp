/*
 * Registers one service per context and starts the attribution SDK. Init passes the key and
 * application id to the SDK, starts it, and then sets the flag that
 * AnalyticService::AppsFlyerLogEvent checks before it sends anything.
 */
#include "services/analytics/AppsFlyerService.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "sdk/AttributionSdk.h"
#include "services/analytics/AnalyticService.h"
#include "services/bootstrap/GameInitialManager.h"

namespace Kestrova::Utils {

AppsFlyerService* AppsFlyerService::Instance() {
    if (!instance) engine::Log::Error("InterstitialManager instance is null, is this an error?");
    return instance.Get();
}

void AppsFlyerService::Awake() {
    // The first instance to wake is kept; waking the same one again changes nothing.
    if (!instance) instance = this;
    else if (instance.Get() != this) engine::Destroy(*this);
}

void AppsFlyerService::Init() {
    using sdk::AttributionSdk;
    engine::Log::Info("Appsflyer Init:");
    const GameInitialManager* bootstrap = GameInitialManager::Current();
    const InitialSettingData* settings = bootstrap ? bootstrap->InitSettingData() : nullptr;
    const std::string devKey = settings ? settings->appsflyer_dev_key : std::string();
    AttributionSdk::SetDevKey(devKey);
    AttributionSdk::SetAppId(engine::Application::identifier());
    AttributionSdk::Start(devKey);
    AttributionSdk::GetConversionData("StartUp");
    AttributionSdk::TrackAppLaunch();
    // Set after Start, so that the dispatcher does not send events to an SDK that has not been
    // started.
    AnalyticService::Instance().SetIsInitAppFlyerSuccess(true);
    try {
        // Goes straight to the SDK, not through the dispatcher; a failure here is logged and
        // leaves the flag set.
        AttributionSdk::TrackRichEvent("af_open_session", {{"af_count", "1"}});
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("AF TrackRichEvent messageError: ") + e.what());
    }
}

}  // namespace Kestrova::Utils
