/*
 * Enters the service layer's behaviours in the engine's shared type registry, so that scene data
 * can name them.
 */
#include "services/ServiceTypes.h"
#include "engine/core/TypeRegistry.h"
#include "services/ads/AdHelper.h"
#include "services/ads/InHouseCrossPromotionHelper.h"
#include "services/analytics/AnalyticService.h"
#include "services/analytics/AppsFlyerService.h"
#include "services/analytics/UserPropertiesTracker.h"
#include "services/bootstrap/FirebaseManager.h"
#include "services/bootstrap/GameInitialManager.h"
#include "services/purchase/IAPService.h"
#include "services/utils/DoOnMainThread.h"
#include "services/utils/GlobalData.h"
#include "services/utils/HUDFPS.h"
#include "services/utils/MessageBus.h"

// Call this before loading a scene that names one of these types. A new service behaviour needs
// its own Add line here, and its header above, before scene data can use it.
void RegisterServiceTypes() {
    using namespace Kestrova::Utils;
    auto& r = engine::TypeRegistry::Instance();
    r.Add<GameInitialManager>();
    r.Add<FirebaseManager>();
    r.Add<AppsFlyerService>();
    r.Add<UserPropertiesTracker>();
    r.Add<AnalyticService>();
    r.Add<IAPService>();
    r.Add<AdHelper>();
    r.Add<Kestrova::CrossPromotion::InHouseCrossPromotionHelper>();
    r.Add<DoOnMainThread>();
    r.Add<MessageBus>();
    r.Add<GlobalData>();
    r.Add<HUDFPS>();
}
