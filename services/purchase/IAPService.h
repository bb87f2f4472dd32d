/*
 * Holds the purchase service's state and the entry points around it. Callers start it with Init
 * and follow results through two notifications: onFinishBuyProccess carries the success or failure
 * of a purchase, and EventPurchaseSuccess carries the product id of successful ones only. The
 * isInitSuccess flag links the two ends: OnFinishInit sets it and Init does nothing once it is
 * true.
 */
#pragma once
#include "engine/core/ContextValue.h"
#include "services/utils/Notification.h"
#include "services/utils/SingletonMono.h"
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Kestrova::Utils {

// The front for in-app purchases. No store back end is connected: buying, restoring and the
// ownership query do nothing, and only a back end would call the completion entry points.
class IAPService : public SingletonMono<IAPService> {
    // Held per context and not per service object, so subscribing to EventPurchaseSuccess needs no
    // service instance.
    struct Notifications {
        Notification<const std::string&> EventPurchaseSuccess;
    };

public:
    void Fields(engine::FieldVisitor& f) override { f.Type("IAPService"); }
    using OnPurchaseSuccess = std::function<void(const std::string& productId)>;
    using ProductList = std::optional<std::vector<std::string>>;

    bool isInitSuccess = false;
    // The current context's; reached with ->.
    static inline engine::ContextValue<Notifications, Notification<const std::string&>, &Notifications::EventPurchaseSuccess>
        EventPurchaseSuccess;
    Notification<bool> onFinishBuyProccess;
    // Holds the callback of the latest Init that got past the isInitSuccess check; OnFinishInit
    // runs it and leaves it stored.
    std::function<void(bool)> onInitProccess;
    // An absent value means that no list was given, which differs from a list with no entries.
    ProductList listConsumable;
    ProductList listNonConsumable;
    ProductList listsubcription;

    bool IsInitSuccess() const { return isInitSuccess; }
    void SetListConsumableItem(ProductList list) { listConsumable = std::move(list); }
    ProductList& GetListConsumableItem() { return listConsumable; }
    void SetListNonConsumable(ProductList list) { listNonConsumable = std::move(list); }
    ProductList& GetListNonConsumableItem() { return listNonConsumable; }
    void SetListSubcriptionItem(ProductList list) { listsubcription = std::move(list); }
    ProductList& GetListSubcriptionItem() { return listsubcription; }

    void Init(const ProductList& listProductIDConsumable, const ProductList& listProductIDNonConsumable,
              const ProductList& listSubscriptionId, std::function<void(bool)> onComplete);
    static void InitIAPService();
    void BuyItemWithProductID(const std::string& productId, std::function<void(bool)> onComplete) {}
    void RestorePurchased() {}
    bool IsPurachaseWithProductID(const std::string& productID, std::function<void(bool)> isPurchased) { return false; }
    std::string GetLocalPriceString(const std::string& productId, const std::string& defaultPrice) const {
        return isInitSuccess ? std::string() : defaultPrice;
    }

    // What a store back end calls when it has finished.
    void OnFinishInit(bool isComplete);
    // productID is passed on only when result is true, and errorMessage is logged only when it is
    // false.
    void OnFinishPurchase(bool result, const std::string& productID, const std::string& errorMessage);
    void OnFinishAppleRestore(bool result, const std::string& data) {}

private:
    void OnFinishBuyProccess(bool isSuccess);
    // Id of the service's own subscription to onFinishBuyProccess; 0 means not yet subscribed.
    int _ownHandler = 0;
};

}  // namespace Kestrova::Utils
