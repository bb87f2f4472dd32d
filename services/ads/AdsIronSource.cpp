/*
 * Passes ad requests to AdMediationSdk and turns its callbacks into the provider signals that
 * AdHelper listens to. Initialize starts the SDK, sets up a listener per ad kind and, a second
 * later, loads a first interstitial. Two flags steer interstitials, which must be loaded before
 * they can be shown: requestingInterstitial is up while a load is under way, and
 * showingInterstitial means the ad is to be shown as soon as it is ready. Exceptions from the
 * SDK's show calls are caught here and become signals.
 */
#include "services/ads/AdsIronSource.h"
#include "sdk/AdMediationSdk.h"
#include "services/ads/AdHelper.h"
#include "services/analytics/UserPropertiesTracker.h"
#include "services/bootstrap/GameInitialManager.h"
#include "services/utils/Development.h"
#include <stdexcept>

namespace Kestrova::Utils {

using sdk::AdMediationSdk;

// The listeners capture `this`, so they are removed before the object goes away; otherwise the SDK
// would call into a destroyed provider.
AdsIronSource::~AdsIronSource() {
    for (int id : _subscriptions) AdMediationSdk::Unsubscribe(id);
}

engine::Routine AdsIronSource::Initialize(std::string keyIronsource, UserPropertiesTracker* tracker) {
    APP_KEY = keyIronsource;
    Development::Log("Ads - Initializing IronSource:", 2);
    initialized = false;
    // A failed start leaves the provider not ready; that is all the ad manager needs to know.
    try {
        AdMediationSdk::SetClientSideCallbacks(true);
        const std::string advertiserId = AdMediationSdk::GetAdvertiserId();
        Development::Log("Ads - IronSource Advertiser Id : " + advertiserId);
        Development::Log("Ads - IronSource validateIntegration");
        AdMediationSdk::ValidateIntegration();
        Development::Log("Ads - IronSource plugin version : " + AdMediationSdk::PluginVersion());
        AdMediationSdk::SetUserId(advertiserId);
        InitInterstitialAds();
        InitRewardVideoAds();
        if (IsBannerActive()) InitBannerAds();
        OnEnabled();
        initialized = true;
        if (tracker)
            if (UserPropertiesTracker* t = UserPropertiesTracker::Instance()) t->SetUID(advertiserId);
    } catch (...) {}
    // Raised after a failed start as well: AdHelper builds its provider lists once all providers
    // have reported, so silence here would hold up the others.
    OnInitialized.Raise();
    co_await engine::WaitForSeconds(1.0f);
    try {
        // Loads an ad ahead of time without showing it, so that a first ShowInterstitial can find
        // one ready.
        RequestInterstial(false);
    } catch (...) {}
}

// False while the bootstrap or its settings are missing, so banners stay off unless the settings
// switch them on.
bool AdsIronSource::IsBannerActive() {
    const GameInitialManager* bootstrap = GameInitialManager::Current();
    const InitialSettingData* settings = bootstrap ? bootstrap->InitSettingData() : nullptr;
    return settings && settings->is_banner_active;
}

void AdsIronSource::InitInterstitialAds() {
    // The flag keeps a second call from subscribing another listener, which would raise the
    // signals twice.
    if (isInitInterstitialAds) return;
    isInitInterstitialAds = true;
    AdMediationSdk::Init(APP_KEY, {AdMediationSdk::AdUnit::Interstitial});
    AdMediationSdk::InterstitialListener l;
    l.ready = [this] {
        Development::Log("Ads - IronSource interstitial ready");
        // Cleared first, because the load is over. showingInterstitial is up if the load was made
        // for a waiting show; a preload ends here with the ad kept for later.
        requestingInterstitial = false;
        if (showingInterstitial) ShowReadyInterstitial();
        OnInterstitialRequestSuccess.Raise();
    };
    l.loadFailed = [this](int code, const std::string& description) { OnInterstitialLoadFailed(code, description); };
    l.showSucceeded = [this] {
        Development::Log("Ads - IronSource interstitial shown");
        OnInterstitialShowSuccess.Raise();
    };
    l.showFailed = [this](int code, const std::string& description) {
        Development::Log("Ads - IronSource interstitial not shown, code :  " + std::to_string(code) +
                         ", description : " + description);
        if (OnInterstitialShowFailed.HasSubscribers()) OnInterstitialRequestFailed.Raise();
        RequestInterstial(false);
    };
    l.clicked = [this] {
        Development::Log("Ads - IronSource interstitial clicked");
        OnInterstitialClicked.Raise();
    };
    l.opened = [] { Development::Log("Ads - IronSource interstitial opened"); };
    l.closed = [this] {
        Development::Log("Ads - IronSource interstitial closed");
        OnInterstitialClosed.Raise();
        // Loads the next ad once this one is closed, without showing it.
        RequestInterstial(false);
    };
    l.rewarded = [this] {
        Development::Log("Ads - IronSource interstitial rewarded");
        OnInterstitialRewareded.Raise();
    };
    _subscriptions.push_back(AdMediationSdk::Subscribe(std::move(l)));
}

// Unlike interstitials, rewarded videos are not loaded from here; the SDK reports their
// availability and ShowRewardVideo asks for it.
void AdsIronSource::InitRewardVideoAds() {
    if (isInitRewardVideoAds) return;
    isInitRewardVideoAds = true;
    AdMediationSdk::Init(APP_KEY, {AdMediationSdk::AdUnit::RewardedVideo});
    AdMediationSdk::RewardedVideoListener l;
    l.opened = [this] {
        Development::Log("Ads - IronSource rewarded video opened");
        OnRewardVideoOpened.Raise();
    };
    l.closed = [this] {
        Development::Log("Ads - IronSource rewarded video closed");
        OnRewardVideoClosed.Raise();
    };
    l.availabilityChanged = [this](bool available) {
        Development::Log(std::string("Ads - IronSource rewarded video ready = ") + (available ? "True" : "False"));
        OnRewardedVideoAvailabilityChanged.Raise();
    };
    l.started = [this] {
        Development::Log("Ads - IronSource rewarded video started");
        OnRewardedVideoAdStarted.Raise();
    };
    l.ended = [this] {
        Development::Log("Ads - IronSource rewarded video ended");
        OnRewardedVideoAdEnded.Raise();
    };
    // Amount and name are just logged. The signal carries neither, and what the player gets is up
    // to the callback given to AdHelper::ShowRewardVideo.
    l.rewarded = [this](int amount, const std::string& name) {
        Development::Log("Ads - IronSource rewarded video rewarded: amount = " + std::to_string(amount) + " name = " + name);
        OnRewardedVideoAdRewarded.Raise();
    };
    l.showFailed = [this](int code, const std::string& description) {
        Development::Log("Ads - IronSource rewarded video failed, code :  " + std::to_string(code) +
                         ", description : " + description);
        OnRewardedVideoAdShowFailed.Raise();
    };
    l.clicked = [this](const std::string&) {
        Development::Log("Ads - IronSource rewarded video clicked");
        OnRewardedVideoAdClicked.Raise();
    };
    _subscriptions.push_back(AdMediationSdk::Subscribe(std::move(l)));
}

void AdsIronSource::InitBannerAds() {
    if (isIniBannerAds || !IsBannerActive()) return;
    isIniBannerAds = true;
    AdMediationSdk::Init(APP_KEY, {AdMediationSdk::AdUnit::Banner});
    AdMediationSdk::BannerListener l;
    l.loaded = [this] {
        Development::Log("Ads - IronSource banner loaded");
        OnBannerAdLoaded.Raise();
    };
    l.clicked = [this] {
        Development::Log("Ads - IronSource banner click");
        OnBannerAdClicked.Raise();
    };
    l.leftApplication = [this] {
        Development::Log("Ads - IronSource banner left");
        OnBannerAdLeftApplication.Raise();
    };
    l.screenDismissed = [this] {
        Development::Log("Ads - IronSource banner dissmiss");
        OnBannerAdScreenDismissed.Raise();
    };
    l.screenPresented = [this] {
        Development::Log("Ads - IronSource banner present");
        OnBannerAdScreenPresented.Raise();
    };
    _subscriptions.push_back(AdMediationSdk::Subscribe(std::move(l)));
}

// An exception is swallowed so that AdHelper's loop goes on to the other providers.
void AdsIronSource::OnApplicationPaused(bool isPaused) {
    try {
        AdMediationSdk::OnApplicationPause(isPaused);
    } catch (...) {}
}

void AdsIronSource::ShowInterstitial() {
    // A load under way will show or fail on its own; a later ask starts the next one.
    if (showingInterstitial || requestingInterstitial) return;
    // A loaded ad is shown at once; otherwise a load is started that shows itself when ready. If a
    // preload was under way, the return above leaves it a preload; AdHelper's time-out asks again
    // after three seconds and can then find the ad ready.
    if (AdMediationSdk::IsInterstitialReady()) {
        showingInterstitial = false;
        ShowReadyInterstitial();
    } else {
        RequestInterstial(true);
    }
}

void AdsIronSource::ShowReadyInterstitial() {
    AdHelper::Instance();
    showingInterstitial = false;
    try {
        AdMediationSdk::ShowInterstitial();
        OnInterstitialClicked.Raise();
    } catch (...) {
        OnInterstitialRequestFailed.Raise();
    }
}

// Starts a fresh series of attempts. The flags are set before LoadInterstitial, so a listener that
// answers inside the call already sees them.
void AdsIronSource::RequestInterstial(bool thenShow) {
    nInterstitialAttempts = 0;
    showingInterstitial = thenShow;
    requestingInterstitial = true;
    AdMediationSdk::LoadInterstitial();
}

// Reloads until MAX_INTERSTITIAL_ATTEMPTS failures have come in; with a limit of 3, for example,
// the first two reload and the third gives up. Both flags must drop then, since ShowInterstitial
// ignores requests while either is up. The signal goes out for each failed attempt, and last,
// because AdHelper may ask for a show inside it.
void AdsIronSource::OnInterstitialLoadFailed(int code, const std::string& description) {
    Development::Log("Ads - IronSource interstitial not loaded, code: " + std::to_string(code) +
                     ", description : " + description);
    ++nInterstitialAttempts;
    if (nInterstitialAttempts > MAX_INTERSTITIAL_ATTEMPTS - 1) {
        showingInterstitial = false;
        requestingInterstitial = false;
    } else {
        AdMediationSdk::LoadInterstitial();
    }
    OnInterstitialRequestFailed.Raise();
}

// An unavailable video and an SDK exception end the same way, in the not-ready signal. AdHelper
// just sends an event for it, so its caller gets the failure from the three-second time-out.
void AdsIronSource::ShowRewardVideo() {
    try {
        if (AdMediationSdk::IsRewardedVideoAvailable()) {
            AdMediationSdk::ShowRewardedVideo();
            return;
        }
    } catch (...) {}
    OnRewardedVideoAdShowNotReady.Raise();
}

// Shared by both banner methods. A position other than TOP goes to the bottom. An exception
// becomes OnBannerAdLoadFailed, on which AdHelper runs the banner failure callback.
void AdsIronSource::LoadBanner(const AdsBannerSize& size, AdsBannerPosition position, const std::string& placementName) {
    AdHelper::Instance();
    Development::Log("[AdsIronSource] show banner");
    try {
        AdMediationSdk::LoadBanner(size.Width(), size.Height(),
                                   position == AdsBannerPosition::TOP ? AdMediationSdk::BannerPosition::Top
                                                                      : AdMediationSdk::BannerPosition::Bottom,
                                   placementName);
    } catch (...) {
        OnBannerAdLoadFailed.Raise();
    }
}

void AdsIronSource::ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position) { LoadBanner(size, position, {}); }

void AdsIronSource::ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position,
                                           const std::string& placementName) {
    LoadBanner(size, position, placementName);
}

void AdsIronSource::HideBannerAds() { AdMediationSdk::HideBanner(); }
void AdsIronSource::DestroyBannerAds() { AdMediationSdk::DestroyBanner(); }

bool AdsIronSource::IsBannerReady() const { throw std::logic_error("AdsIronSource::IsBannerReady is not implemented"); }

bool AdsIronSource::IsRewardVideoAvailable() const { return AdMediationSdk::IsRewardedVideoAvailable(); }

}  // namespace Kestrova::Utils
