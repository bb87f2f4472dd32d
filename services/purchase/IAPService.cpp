/*
 * Keeps the state of purchase start-up and passes finished purchases on to their listeners. Init
 * stores the completion callback and subscribes the service to its own purchase notification;
 * OnFinishInit and OnFinishPurchase later report the outcomes. A successful purchase thus also
 * reaches OnFinishBuyProccess, which calls AddIAPLtvCount on the tracker.
 */
#include "services/purchase/IAPService.h"
#include "engine/core/Log.h"
#include "services/analytics/AnalyticService.h"
#include "services/analytics/UserPropertiesTracker.h"

namespace Kestrova::Utils {

void IAPService::Init(const ProductList& listProductIDConsumable, const ProductList& listProductIDNonConsumable,
                      const ProductList& listSubscriptionId, std::function<void(bool)> onComplete) {
    // After a success, further calls return without storing or running onComplete; after a
    // failure, a new call replaces the earlier callback.
    if (isInitSuccess) return;
    onInitProccess = std::move(onComplete);
    // Once only, however often Init is retried: each copy would count a purchase again.
    if (!_ownHandler) _ownHandler = onFinishBuyProccess.Add([this](bool ok) { OnFinishBuyProccess(ok); });
}

void IAPService::InitIAPService() {
    Instance().Init(std::nullopt, std::nullopt, std::nullopt, [](bool ok) {
        AnalyticService::Instance().LogEvent("iap_initial", EventData{{"Value", std::string(ok ? "Successed" : "Failed")}},
                                             ALL_EXCLUDE_APPSFLYER);
    });
}

void IAPService::OnFinishInit(bool isComplete) {
    // Set before the callback runs, so that a listener asking IsInitSuccess sees the new state.
    isInitSuccess = isComplete;
    if (onInitProccess) onInitProccess(isComplete);
}

void IAPService::OnFinishPurchase(bool result, const std::string& productID, const std::string& errorMessage) {
    // Each callback hears the real outcome once; the error line is for failures only.
    if (onFinishBuyProccess.HasSubscribers()) onFinishBuyProccess.Raise(result);
    if (result) {
        if (EventPurchaseSuccess->HasSubscribers()) EventPurchaseSuccess->Raise(productID);
        return;
    }
    engine::Log::Error("[IAPService : ] " + errorMessage);
}

void IAPService::OnFinishBuyProccess(bool isSuccess) {
    if (!isSuccess) return;
    engine::Log::Info("IAP on finish buy process userpropertie");
    if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) tracker->AddIAPLtvCount();
}

}  // namespace Kestrova::Utils
