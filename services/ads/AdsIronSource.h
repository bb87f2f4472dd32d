#pragma once
#include "services/ads/AdsProvider.h"
#include <string>
#include <vector>

namespace Kestrova::Utils {

// The provider over the ad-mediation SDK: starts its ad units with the app key, loads
// interstitials in the background with a bounded number of retries, and turns each SDK
// notification into a log line and a provider event.
class AdsIronSource : public AdsProvider {
public:
    static constexpr const char* NAME = "IronSource";
    static constexpr int MAX_INTERSTITIAL_ATTEMPTS = 3;

    std::string APP_KEY;
    bool initialized = false;
    int nInterstitialAttempts = 0;
    bool showingInterstitial = false;
    bool requestingInterstitial = false;
    bool isIniBannerAds = false;
    bool isInitInterstitialAds = false;
    bool isInitRewardVideoAds = false;

    AdsIronSource() = default;
    AdsIronSource(const AdsIronSource&) = delete;
    AdsIronSource& operator=(const AdsIronSource&) = delete;
    // Stops the SDK's notifications from reaching a provider that is gone.
    ~AdsIronSource() override;

    std::string Name() const override { return NAME; }
    engine::Routine Initialize(std::string keyIronsource, UserPropertiesTracker* tracker) override;
    void OnApplicationPaused(bool isPaused) override;
    void OnEnabled() override {}
    void ShowInterstitial() override;
    void ShowRewardVideo() override;
    void ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position) override;
    void ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position, const std::string& placementName) override;
    void HideBannerAds() override;
    void DestroyBannerAds() override;
    bool IsInterstitialReady() const override { return initialized; }
    bool IsRewardVideoReady() const override { return initialized; }
    // Not offered by this network: throws std::logic_error. The ad manager answers banner
    // readiness itself.
    bool IsBannerReady() const override;
    bool IsRewardVideoAvailable() const override;

    void RequestInterstial(bool thenShow);
    void InitInterstitialAds();
    void InitRewardVideoAds();
    void InitBannerAds();

private:
    void ShowReadyInterstitial();
    void OnInterstitialLoadFailed(int code, const std::string& description);
    void LoadBanner(const AdsBannerSize& size, AdsBannerPosition position, const std::string& placementName);
    static bool IsBannerActive();

    std::vector<int> _subscriptions;
};

}  // namespace Kestrova::Utils
