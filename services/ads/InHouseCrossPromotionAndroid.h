#pragma once
#include "sdk/JavaClass.h"
#include "services/ads/InHouseCrossPromotionProvider.h"
#include <optional>
#include <string>
#include <vector>

namespace Kestrova::CrossPromotion {

// The house-ads plugin's static methods, called through the platform's Java bridge.
class InHouseCrossPromotionAndroid : public InHouseCrossPromotionProvider {
public:
    static constexpr const char* NAME = "CrossPromotion";
    static constexpr const char* PackageClassName = "com.kestrova.inhouseads2.InHouseAdsPlugin";

    bool initialized = false;
    std::optional<sdk::JavaClass> javaClass;

    std::string Name() const override { return NAME; }
    void ActivePlugin(const std::string& parameters) override;
    // Started only when the bridge took both start-up calls; otherwise logs why.
    engine::Routine Initialize() override;
    void OnApplicationPaused(bool) override {}
    void OnEnabled() override {}
    void ShowInterstitial() override;
    void ShowRewardVideo() override;
    void ShowBanner() override;
    bool IsInterstitialReady() const override { return initialized; }
    bool IsRewardVideoReady() const override { return initialized; }

    void SetCurrentBundleId(const std::string& bundleId);
    void SetCurrentAppName(const std::string& appName);
    void SetCurrentVersion(const std::string& version);
    void ActiveLog(bool isShow);
    void LogEvent(const std::string& eventData);

private:
    // One call on a freshly opened class; a bridge error is logged, never thrown.
    void Call(const std::string& method, const std::vector<std::string>& args = {});
};

}  // namespace Kestrova::CrossPromotion
