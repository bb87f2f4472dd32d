#pragma once
#include "engine/core/ContextValue.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/ads/AdsBannerPosition.h"
#include "services/ads/AdsProvider.h"
#include "services/ads/ClickShowAdsType.h"
#include "services/ads/RewardType.h"
#include "services/analytics/AnalyticService.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kestrova::Utils {

class UserPropertiesTracker;

// The one entry point for interstitials, rewarded videos and banners. Owns the providers, asks
// them in priority order, runs the interstitial and rewarded time-outs, answers each caller
// through the callbacks of its request and reports every step to analytics. Placed in the
// start-up scene; a second one removes itself. Main thread only.
class AdHelper : public engine::Behaviour {
    struct Kept {
        engine::Ref<AdHelper> instance;
    };

public:
    using Callback = std::function<void()>;
    static constexpr int NumberRetryIntertitial = 3;

    std::vector<std::string> adsProviders{"IronSource"};  // scene-set: names in priority order
    bool adsEnabled = false;                              // scene-set
    std::map<std::string, std::unique_ptr<AdsProvider>> adsProvidersMap;
    int nInitializedAdsProviders = 0;
    std::vector<AdsProvider*> interstitialProviders;
    int iInterstitalProvider = 0;
    std::vector<AdsProvider*> rewardVideoProviders;
    int iRewardVideoProvider = 0;
    RewardType typeReward = Ruby;
    bool openingRewardVideo = false;
    ClickShowAdsType clickShowAdsType = RewardVideoAds;
    Callback onRewardVideoFailed, onRewardVideoWatched;
    Callback onIntertitialFailed, onIntertitialWatched;
    Callback onBannerFailed, onBannerWatched;
    bool skipNextInterstitial = false;
    // The current context's.
    static inline engine::ContextValue<Kept, engine::Ref<AdHelper>, &Kept::instance> instance;
    int indexIntertitialAdsRetry = 0;
    EventData allParamsDics;

    // The registered ad manager; logs an error and gives nothing when there is none.
    static AdHelper* Instance();

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // Creates and starts the providers once; a later call does nothing. The tracker is not
    // passed on.
    void Initialize(const std::string& keyIronsource, UserPropertiesTracker* tracker);
    bool isAdsEnabled() const { return adsEnabled; }
    void SetAdsEnabled(bool enabled) { adsEnabled = enabled; }
    void SetNoAds(bool isNoAds) { adsEnabled = !isNoAds; }
    AdsProvider* GetAdsProvider(const std::string& name) const;
    bool IsAdsProviderInitialized(const std::string& name) const;
    int RewardVideoProviderCount() const { return int(rewardVideoProviders.size()); }
    bool LoadingRewardVideo() const { return openingRewardVideo; }
    bool RewardVideoAvailable() const;

    // Interstitials. The callbacks stay stored after use and may run more than once for one
    // request.
    void ShowInterstitial(Callback successCallback, Callback failCallback, ClickShowAdsType clickShowAdsType);
    static bool CanShowInterstitial();
    void SkipNextInterstitialTrigger() { skipNextInterstitial = true; }
    // Asks the first interstitial provider to show, with no callbacks, time-out or analytics.
    void TestInterstitial();

    // Rewarded videos: ignored while an earlier one is still opening.
    void ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed);

    // Banners, through the first rewarded-video provider. With none, the failure callback runs
    // at once.
    bool IsBannerReady() const { return true; }
    void ShowBannerAds(RewardType type, AdsBannerPosition position, Callback successCallback, Callback failCallback);
    void ShowBannerAdsPlacement(RewardType type, AdsBannerPosition position, const std::string& placementName,
                                Callback successCallback, Callback failCallback);
    void HideBannerAds();
    void DestroyBannerAds() {}

    static std::string ConvertTypeReward(RewardType type);
    static std::string ConvertTypeClick(ClickShowAdsType type);

    // One analytics event each, to every back end but attribution; some bump a user counter.
    void EventFullAds_Show_Ready();
    void EventFullAds_Click();
    void EventFullAds_Request();
    void EventFullAds_User_All_Show();
    void EventFullAds_Request_Success();
    void EventFullAds_Request_Fail(const std::string& error);
    void EventFullAds_Show(ClickShowAdsType type);
    void EventFullAds_Show_Failed();
    void EventFullAds_Show_NotReady();
    void EventFullAds_Finish(ClickShowAdsType type);
    void EventVideoAds_Show_Ready();
    void EventVideoAds_Request();
    void EventVideoAds_Click(RewardType type);
    void EventVideoAds_Show(RewardType type, ClickShowAdsType click);
    void EventVideoAds_End();
    void EventVideoAds_Finish(RewardType type, ClickShowAdsType click);
    void EventVideoAds_Show_Failed();
    void EventVideoAds_Show_NotReady();
    void EventVideoAds_Request_Failed();
    void EventBannerAds_Show();
    void EventBannerAds_Click();

private:
    void Attach(AdsProvider& provider);
    void OnProviderInitialized();
    void OnInterstitialRequestFailed();
    void OnRewardedVideoAdRewarded();
    void OnRewardedVideoAdShowFailed();
    void StopInterstitialTimeOut();
    void StopRewardVideoTimeOut();
    std::string CurrentRewardProviderName() const;
    engine::Routine InterstitialTimeOut();
    engine::Routine RewardVideoTimeOut();
    void Event(const std::string& name, std::optional<EventData> parameters = std::nullopt);

    engine::RoutineHandle _rewardVideoTimeOut;
    engine::RoutineHandle _interstitialTimeOut;
};

}  // namespace Kestrova::Utils
