/*
 * Runs ad requests against a priority list of providers and turns their signals into caller
 * callbacks and analytics events. Initialize creates the providers and connects their signals;
 * once all have reported in, the ready ones go into two lists, and the show methods ask entry 0
 * first. A failure signal moves the index to the next provider, while a three-second time-out
 * covers providers that give no answer. Callbacks, index and retry count are single fields, so a
 * new interstitial request takes over from the last one.
 */
#include "services/ads/AdHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/ads/AdsIronSource.h"
#include "services/analytics/UserPropertiesTracker.h"
#include "services/utils/Development.h"
#include <algorithm>

namespace Kestrova::Utils {
namespace {

const char* Bool(bool b) { return b ? "True" : "False"; }

// Runs a stored callback from a copy, so that a callback which makes a new request (and so
// replaces the stored one) does not destroy itself while it runs.
void RunCallback(const AdHelper::Callback& callback) {
    if (AdHelper::Callback copy = callback) copy();
}

// A single-use callback: cleared before it runs.
void RunOnce(AdHelper::Callback& callback) {
    // A moved-from std::function has an unspecified value, so the null is assigned explicitly. The
    // slot is empty before the call, which lets the callback store a new request's callback there
    // without it being wiped afterwards.
    AdHelper::Callback taken = std::move(callback);
    callback = nullptr;
    if (taken) taken();
}

template <class F>
void Count(F bump) {
    if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) (tracker->*bump)();
}

}  // namespace

AdHelper* AdHelper::Instance() {
    if (!instance) engine::Log::Error("Adhelper instance is null, is this an error?");
    return instance.Get();
}

void AdHelper::Fields(engine::FieldVisitor& f) {
    f.Type("AdHelper");
    f("adsProviders", adsProviders);
    f("adsEnabled", adsEnabled);
}

void AdHelper::Awake() {
    allParamsDics.reserve(3);
    if (!instance) instance = this;
    else if (instance.Get() != this) engine::Destroy(*this);
}

void AdHelper::OnApplicationPause(bool paused) {
    for (auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(paused);
}

void AdHelper::Initialize(const std::string& keyIronsource, UserPropertiesTracker*) {
    // A filled map marks the work as done. When adsProviders does not name IronSource the map
    // stays empty, and a later call goes through this again.
    if (!adsProvidersMap.empty()) return;
    if (std::find(adsProviders.begin(), adsProviders.end(), AdsIronSource::NAME) != adsProviders.end())
        adsProvidersMap[AdsIronSource::NAME] = std::make_unique<AdsIronSource>();
    nInitializedAdsProviders = 0;
    for (auto& [name, provider] : adsProvidersMap) {
        // Signals are connected before the provider starts, so that an OnInitialized raised early
        // in its routine is not missed.
        Attach(*provider);
        StartRoutine(provider->Initialize(keyIronsource, nullptr));
    }
}

// The lambdas hold a bare `this`, which works because the helper owns the providers through
// adsProvidersMap. Show and close signals stop the time-out first, so that it cannot ask again or
// report a failure for an ad that has already been shown.
void AdHelper::Attach(AdsProvider& p) {
    p.OnInitialized.Add([this] { OnProviderInitialized(); });
    p.OnInterstitialRequest.Add([this] {
        Development::Log("Ads - OnInterstitialRequest");
        EventFullAds_Request_Fail("Request fail");
    });
    p.OnInterstitialRequestFailed.Add([this] { OnInterstitialRequestFailed(); });
    p.OnInterstitialRequestSuccess.Add([this] {
        Development::Log("Ads - OnInterstitialRequestSuccess");
        EventFullAds_Request_Success();
    });
    p.OnInterstitialShowSuccess.Add([this] {
        Development::Log("Ads - OnInterstitialShowSuccess");
        StopInterstitialTimeOut();
        EventFullAds_Show(clickShowAdsType);
    });
    p.OnInterstitialShowFailed.Add([this] {
        Development::Log("Ads - OnInterstitialShowFailed");
        StopInterstitialTimeOut();
        EventFullAds_Show_Failed();
    });
    p.OnInterstitialClosed.Add([this] {
        Development::Log("Ads - OnInterstitialClosed");
        StopInterstitialTimeOut();
        if (iInterstitalProvider >= 0 && iInterstitalProvider < int(interstitialProviders.size()))
            EventFullAds_Finish(clickShowAdsType);
        RunCallback(onIntertitialWatched);
    });
    p.OnInterstitialRewareded.Add([] { Development::Log("Ads - OnInterstitialRewareded"); });
    p.OnInterstitialClicked.Add([this] {
        Development::Log("Ads - OnInterstitialClicked");
        EventFullAds_Click();
    });
    p.OnRewardVideoOpened.Add([this] {
        Development::Log("Ads - OnRewardVideoOpened");
        // An opened video keeps the flag up, so further requests are ignored until a reward, a
        // close or a failed show clears it.
        openingRewardVideo = true;
        StopRewardVideoTimeOut();
        EventVideoAds_Show(typeReward, clickShowAdsType);
    });
    p.OnRewardVideoClosed.Add([this] {
        Development::Log("Ads - OnRewardVideoClosed");
        StopRewardVideoTimeOut();
        // When OnRewardedVideoAdRewarded has already taken the callback this runs nothing, so a
        // reward followed by a close pays once.
        RunOnce(onRewardVideoWatched);
        openingRewardVideo = false;
    });
    p.OnRewardedVideoAvailabilityChanged.Add([] { Development::Log("Ads - OnRewardedVideoAvailabilityChanged"); });
    p.OnRewardedVideoAdStarted.Add([this] {
        Development::Log("Ads - OnRewardedVideoAdStarted");
        EventVideoAds_Show(typeReward, clickShowAdsType);
    });
    p.OnRewardedVideoAdEnded.Add([this] {
        Development::Log("Ads - OnRewardedVideoAdEnded");
        StopRewardVideoTimeOut();
        EventVideoAds_End();
    });
    p.OnRewardedVideoAdRewarded.Add([this] { OnRewardedVideoAdRewarded(); });
    p.OnRewardedVideoAdShowFailed.Add([this] { OnRewardedVideoAdShowFailed(); });
    p.OnRewardedVideoAdShowNotReady.Add([this] { EventVideoAds_Show_NotReady(); });
    p.OnRewardedVideoAdClicked.Add([this] {
        Development::Log("Ads - OnRewardVideoClicked");
        EventVideoAds_Click(typeReward);
    });
    p.OnBannerOpen.Add([] {});
    p.OnBannerWatched.Add([this] { RunCallback(onBannerWatched); });
    p.OnBannerAdLoaded.Add([this] { EventBannerAds_Show(); });
    p.OnBannerAdClicked.Add([this] {
        Development::Log("Ads - OnBannerAdClicked");
        EventBannerAds_Click();
    });
    p.OnBannerAdLoadFailed.Add([this] { RunCallback(onBannerFailed); });
    p.OnBannerAdLeftApplication.Add([] {});
    p.OnBannerAdScreenDismissed.Add([] {});
    p.OnBannerAdScreenPresented.Add([] {});
}

// Waits for all providers: with two in the map the first signal gives 1 < 2 and returns, the
// second gives 2 < 2, which is false, and the lists are built. Walking adsProviders keeps the
// priority order, since the map sorts by name. A provider must raise OnInitialized once only, as
// an extra signal would append the entries again.
void AdHelper::OnProviderInitialized() {
    if (++nInitializedAdsProviders < int(adsProvidersMap.size())) return;
    for (const std::string& name : adsProviders) {
        AdsProvider* provider = GetAdsProvider(name);
        if (!provider) {
            Development::Log("Ads - Ads provider " + name + " won't be used");
            continue;
        }
        if (provider->IsInterstitialReady()) interstitialProviders.push_back(provider);
        if (provider->IsRewardVideoReady()) rewardVideoProviders.push_back(provider);
    }
}

AdsProvider* AdHelper::GetAdsProvider(const std::string& name) const {
    auto it = adsProvidersMap.find(name);
    return it == adsProvidersMap.end() ? nullptr : it->second.get();
}

bool AdHelper::IsAdsProviderInitialized(const std::string& name) const {
    AdsProvider* provider = GetAdsProvider(name);
    return provider && provider->IsInterstitialReady();
}

bool AdHelper::RewardVideoAvailable() const {
    return std::any_of(rewardVideoProviders.begin(), rewardVideoProviders.end(),
                       [](AdsProvider* p) { return p->IsRewardVideoAvailable(); });
}

// ---- interstitials

void AdHelper::ShowInterstitial(Callback successCallback, Callback failCallback, ClickShowAdsType kind) {
    Development::Log("Ads - Trigger interstitial");
    EventFullAds_Show_Ready();
    clickShowAdsType = kind;
    onIntertitialFailed = std::move(failCallback);
    onIntertitialWatched = std::move(successCallback);
    indexIntertitialAdsRetry = 0;
    StopInterstitialTimeOut();
    // Started before the provider is asked, so a show signal raised inside ShowInterstitial finds
    // this time-out and stops it. It also serves the empty list: the method returns below without
    // calling back, and three seconds later the time-out finds nobody to ask and runs
    // onIntertitialFailed.
    _interstitialTimeOut = StartRoutine(InterstitialTimeOut());
    if (interstitialProviders.empty()) {
        Development::Log("Ads - There is no interstitial provider");
        return;
    }
    EventFullAds_Click();
    EventFullAds_Request();
    iInterstitalProvider = 0;
    interstitialProviders[0]->ShowInterstitial();
    EventFullAds_User_All_Show();
}

bool AdHelper::CanShowInterstitial() {
    Instance();
    return true;
}

void AdHelper::TestInterstitial() {
    if (interstitialProviders.empty()) {
        Development::Log("Ads - There is no interstitial provider");
        return;
    }
    iInterstitalProvider = 0;
    interstitialProviders[0]->ShowInterstitial();
}

// One wait of an interstitial request. After three seconds it asks the first provider again and
// starts a fresh routine. With NumberRetryIntertitial at 3 the count goes 1, 2, 3 and another wait
// follows each time; at the fourth expiry 4 <= 3 is false, so about 12 seconds after the request
// the not-ready event goes out and the failure callback runs.
engine::Routine AdHelper::InterstitialTimeOut() {
    co_await engine::WaitForSeconds(3.0f);
    iInterstitalProvider = 0;
    ++indexIntertitialAdsRetry;
    bool asked = false;
    if (!interstitialProviders.empty()) {
        try {
            interstitialProviders[0]->ShowInterstitial();
            asked = true;
        } catch (...) {}
    }
    if (!asked) {
        // The handle is cleared before the callback runs. A callback that calls ShowInterstitial
        // stores a new handle, which clearing afterwards would lose, and its
        // StopInterstitialTimeOut must not stop the routine that is running it.
        _interstitialTimeOut = {};
        RunCallback(onIntertitialFailed);
        co_return;
    }
    if (indexIntertitialAdsRetry <= NumberRetryIntertitial) {
        // This routine ends here; the next wait is a routine of its own.
        _interstitialTimeOut = StartRoutine(InterstitialTimeOut());
        co_return;
    }
    EventFullAds_Show_NotReady();
    indexIntertitialAdsRetry = 0;
    _interstitialTimeOut = {};
    RunCallback(onIntertitialFailed);
}

// With two providers the first failure takes the index from 0 to 1 and the second provider is
// asked; the next makes it 2 and nobody is left; from 3 on just the callback runs. A stored
// failure callback runs in all three cases, so a caller can hear of a failure while the next
// provider is still trying.
void AdHelper::OnInterstitialRequestFailed() {
    Development::Log("Ads - Cannot open interstitial from ");
    ++iInterstitalProvider;
    // The rewarded-video time-out is left running: a load failure of an interstitial says
    // nothing about a rewarded request, which would otherwise never end.
    if (iInterstitalProvider > int(interstitialProviders.size())) {
        RunCallback(onIntertitialFailed);
        return;
    }
    if (iInterstitalProvider < int(interstitialProviders.size()) && interstitialProviders[iInterstitalProvider]) {
        AdsProvider* next = interstitialProviders[iInterstitalProvider];
        Development::Log("Ads - Try to open interstitial from " + next->Name());
        next->ShowInterstitial();
    } else {
        Development::Log("Ads - Opening interstitial completely failed");
    }
    if (onIntertitialFailed) {
        RunCallback(onIntertitialFailed);
        EventFullAds_Show_NotReady();
    }
}

void AdHelper::StopInterstitialTimeOut() {
    if (_interstitialTimeOut) StopRoutine(_interstitialTimeOut);
    _interstitialTimeOut = {};
}

// ---- rewarded videos

void AdHelper::ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed) {
    clickShowAdsType = RewardVideoAds;
    // Sent before the guard, so ignored requests show up in this event too.
    EventVideoAds_Show_Ready();
    // An ignored request gets neither callback, and the callbacks of the earlier request stay in
    // place.
    if (openingRewardVideo) return;
    onRewardVideoFailed = onFailed;
    onRewardVideoWatched = std::move(onWatched);
    typeReward = type;
    if (rewardVideoProviders.empty()) {
        Development::Log("Ads - There is no rewarded video provider");
        if (onFailed) onFailed();
        return;
    }
    EventVideoAds_Request();
    openingRewardVideo = true;
    EventVideoAds_Click(typeReward);
    iRewardVideoProvider = 0;
    rewardVideoProviders[0]->ShowRewardVideo();
    // An earlier request's time-out may still be running after a failed show; left alone it would
    // end this request too early.
    StopRewardVideoTimeOut();
    _rewardVideoTimeOut = StartRoutine(RewardVideoTimeOut());
}

// Gives up on a video that has not opened within three seconds. It also answers the caller when
// the provider reports not ready, as that signal just sends an event. openingRewardVideo drops
// after the callback, so a ShowRewardVideo made inside it is ignored.
engine::Routine AdHelper::RewardVideoTimeOut() {
    co_await engine::WaitForSeconds(3.0f);
    Development::Log(std::string("Ads - Loading rewarded video time out ") + Bool(openingRewardVideo) + " isOpen " +
                     Bool(openingRewardVideo) + " callback " + (onRewardVideoFailed ? "Callback" : ""));
    _rewardVideoTimeOut = {};
    // The request has already been settled, for instance by a failed show, which leaves the
    // time-out running.
    if (!openingRewardVideo) co_return;
    if (onRewardVideoFailed) {
        RunCallback(onRewardVideoFailed);
        EventVideoAds_Request_Failed();
    }
    openingRewardVideo = false;
}

std::string AdHelper::CurrentRewardProviderName() const {
    if (iRewardVideoProvider < 0 || iRewardVideoProvider >= int(rewardVideoProviders.size())) return "";
    return rewardVideoProviders[iRewardVideoProvider]->Name();
}

// Pays at most once per request: the flag must be up, and RunOnce empties the callback. A reward
// that comes while the flag is down, say after the time-out gave up, is dropped. The flag goes
// down before the callback, so the callback may start the next video.
void AdHelper::OnRewardedVideoAdRewarded() {
    Development::Log("Ads - on reward video watched " + CurrentRewardProviderName());
    StopRewardVideoTimeOut();
    if (!openingRewardVideo) return;
    openingRewardVideo = false;
    skipNextInterstitial = true;
    RunOnce(onRewardVideoWatched);
    EventVideoAds_Finish(typeReward, clickShowAdsType);
}

// With two providers the first failure makes the index 1 and the second is asked; the next makes
// it 2, nobody is left and onRewardVideoFailed runs. If the flag is already down the request has
// been answered, so no second failure is reported.
void AdHelper::OnRewardedVideoAdShowFailed() {
    Development::Log("Ads - Cannot open rewarded video from " + CurrentRewardProviderName());
    ++iRewardVideoProvider;
    if (iRewardVideoProvider < int(rewardVideoProviders.size())) {
        Development::Log("Ads - Try to open rewarded video from " + CurrentRewardProviderName());
        rewardVideoProviders[iRewardVideoProvider]->ShowRewardVideo();
        return;
    }
    if (!openingRewardVideo) return;
    EventVideoAds_Show_Failed();
    RunOnce(onRewardVideoFailed);
    openingRewardVideo = false;
}

void AdHelper::StopRewardVideoTimeOut() {
    if (_rewardVideoTimeOut) StopRoutine(_rewardVideoTimeOut);
    _rewardVideoTimeOut = {};
}

// ---- banners

void AdHelper::ShowBannerAds(RewardType, AdsBannerPosition position, Callback successCallback, Callback failCallback) {
    // Ruby just fills the parameter, which the placement method ignores; the empty name selects
    // the plain banner call there.
    ShowBannerAdsPlacement(Ruby, position, {}, std::move(successCallback), std::move(failCallback));
}

void AdHelper::ShowBannerAdsPlacement(RewardType, AdsBannerPosition position, const std::string& placementName,
                                      Callback successCallback, Callback failCallback) {
    onBannerWatched = std::move(successCallback);
    onBannerFailed = std::move(failCallback);
    iRewardVideoProvider = 0;
    if (rewardVideoProviders.empty()) {
        Development::Log("Ads - There is no banner provider");
        RunCallback(onBannerFailed);
        return;
    }
    const AdsBannerSize size(350, 100);
    if (placementName.empty()) rewardVideoProviders[0]->ShowbannerAds(size, position);
    else rewardVideoProviders[0]->ShowBannerAdsPlacement(size, position, placementName);
}

void AdHelper::HideBannerAds() {
    if (!rewardVideoProviders.empty()) rewardVideoProviders[0]->HideBannerAds();
}

// ---- analytics

std::string AdHelper::ConvertTypeReward(RewardType type) {
    switch (type) {
    case Ruby: return "Ruby";
    case Energy: return "Energy";
    case Continue: return "Continue";
    case MultiplyRewards: return "MultiplyRewards";
    case Custom: return "Custom";
    }
    return "";
}

std::string AdHelper::ConvertTypeClick(ClickShowAdsType type) {
    // The words sent to analytics differ from the enumerator names: RewardVideoAds goes out as
    // "RewardAds" and IntertitialAds as "Intertitial".
    switch (type) {
    case IntertitialAds: return "Intertitial";
    case RewardVideoAds: return "RewardAds";
    case NoRewardCallIntertitial: return "NoRewardCallIntertitial";
    }
    return "";
}

// The event methods below reach AnalyticService through here, so the choice of back ends is made
// in one place.
void AdHelper::Event(const std::string& name, std::optional<EventData> parameters) {
    AnalyticService::Instance().LogEvent(name, parameters, ALL_EXCLUDE_APPSFLYER);
}

void AdHelper::EventFullAds_Show_Ready() { Event("FullAds_Show_Ready"); }
void AdHelper::EventFullAds_Click() {
    Event("FullAds_Click");
    Count(&UserPropertiesTracker::AddInterstitialClickCount);
}
void AdHelper::EventFullAds_Request() { Event("FullAds_Request"); }
void AdHelper::EventFullAds_User_All_Show() { Event("fullads_user_all_show"); }
void AdHelper::EventFullAds_Request_Success() { Event("FullAds_Request_Success"); }
void AdHelper::EventFullAds_Request_Fail(const std::string& error) {
    Event("FullAds_Request_Failed", EventData{{"Error", error}});
}
void AdHelper::EventFullAds_Show(ClickShowAdsType type) {
    Event("FullAds_Show", EventData{{"ClickType", ConvertTypeClick(type)}});
    Count(&UserPropertiesTracker::AddInterstitialShowCount);
}
void AdHelper::EventFullAds_Show_Failed() { Event("FullAds_Show_Failed"); }
void AdHelper::EventFullAds_Show_NotReady() { Event("FullAds_Show_NotReady"); }
void AdHelper::EventFullAds_Finish(ClickShowAdsType type) {
    Event("FullAds_Finish", EventData{{"ClickType", ConvertTypeClick(type)}});
    Count(&UserPropertiesTracker::AddInterstitialFinishCount);
}
void AdHelper::EventVideoAds_Show_Ready() { Event("VideoAds_Show_Ready"); }
void AdHelper::EventVideoAds_Request() { Event("VideoAds_Request"); }
void AdHelper::EventVideoAds_Click(RewardType type) {
    Event("VideoAds_Click", EventData{{"reward", ConvertTypeReward(type)}});
    Count(&UserPropertiesTracker::AddRewardVideoClickCount);
}
// allParamsDics is shared by the two events that send a reward and a click type. Event takes its
// parameters by value, so the list is copied and may be cleared for the next event.
void AdHelper::EventVideoAds_Show(RewardType type, ClickShowAdsType click) {
    allParamsDics.clear();
    allParamsDics.emplace_back("reward", ConvertTypeReward(type));
    allParamsDics.emplace_back("ClickType", ConvertTypeClick(click));
    Event("VideoAds_Show", allParamsDics);
    Count(&UserPropertiesTracker::AddRewardVideoShowCount);
}
void AdHelper::EventVideoAds_End() { Event("VideoAds_End"); }
void AdHelper::EventVideoAds_Finish(RewardType type, ClickShowAdsType click) {
    allParamsDics.clear();
    allParamsDics.emplace_back("reward", ConvertTypeReward(type));
    allParamsDics.emplace_back("ClickType", ConvertTypeClick(click));
    Event("VideoAds_Finish", allParamsDics);
    Count(&UserPropertiesTracker::AddRewardVideoFinishCount);
}
void AdHelper::EventVideoAds_Show_Failed() { Event("VideoAds_Show_Failed"); }
void AdHelper::EventVideoAds_Show_NotReady() { Event("VideoAds_Show_NotReady"); }
void AdHelper::EventVideoAds_Request_Failed() { Event("VideoAds_Request_Failed"); }
void AdHelper::EventBannerAds_Show() {
    Event("bannerads_show");
    Count(&UserPropertiesTracker::AddBannerAdsShowCount);
}
void AdHelper::EventBannerAds_Click() {
    Event("bannerads_click");
    Count(&UserPropertiesTracker::AddBannerAdsClickCount);
}

}  // namespace Kestrova::Utils
