/*
 * An abstract interface that carries traffic in two directions: the ad manager calls down through
 * the virtual methods, and a provider reports back by raising the public notifications it
 * inherits. The show methods return nothing, so the outcome of a show reaches the caller through
 * those notifications. Start-up is a routine rather than a plain call, so an implementation can
 * wait between its steps.
 */
#pragma once
#include "engine/core/Routine.h"
#include "services/ads/AdsBannerPosition.h"
#include "services/ads/AdsBannerSize.h"
#include "services/utils/Notification.h"
#include <string>

namespace Kestrova::Utils {

// Declared only: Initialize takes it by pointer, so its definition is needed just where an
// implementation uses the tracker.
class UserPropertiesTracker;

// One source of ads as the ad manager sees it: start-up, shows, banners, and the notifications
// through which it reports back. Main thread only.
class AdsProvider {
public:
    virtual ~AdsProvider() = default;

    // The notifications carry no arguments, so a listener learns that something happened, but not
    // for which placement or with what error.
    Notification<> OnInitialized;
    Notification<> OnInterstitialRequest;
    Notification<> OnInterstitialRequestFailed;
    Notification<> OnInterstitialRequestSuccess;
    Notification<> OnInterstitialShowSuccess;
    Notification<> OnInterstitialShowFailed;
    Notification<> OnInterstitialClosed;
    Notification<> OnInterstitialRewareded;
    Notification<> OnInterstitialClicked;
    Notification<> OnRewardVideoOpened;
    Notification<> OnRewardVideoClosed;
    Notification<> OnRewardedVideoAvailabilityChanged;
    Notification<> OnRewardedVideoAdStarted;
    Notification<> OnRewardedVideoAdEnded;
    Notification<> OnRewardedVideoAdRewarded;
    Notification<> OnRewardedVideoAdShowFailed;
    Notification<> OnRewardedVideoAdShowNotReady;
    Notification<> OnRewardedVideoAdClicked;
    Notification<> OnBannerOpen;
    Notification<> OnBannerWatched;
    Notification<> OnBannerAdLoaded;
    Notification<> OnBannerAdClicked;
    Notification<> OnBannerAdLoadFailed;
    Notification<> OnBannerAdLeftApplication;
    Notification<> OnBannerAdScreenDismissed;
    Notification<> OnBannerAdScreenPresented;

    virtual std::string Name() const = 0;
    // The start-up, as a routine the caller starts on a behaviour of its own.
    virtual engine::Routine Initialize(std::string keyIronsource, UserPropertiesTracker* tracker) = 0;
    virtual void OnApplicationPaused(bool isPaused) = 0;
    virtual void OnEnabled() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardVideo() = 0;
    virtual void ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position) = 0;
    virtual void ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position,
                                        const std::string& placementName) = 0;
    virtual void HideBannerAds() = 0;
    virtual void DestroyBannerAds() = 0;
    // True may mean no more than a finished start-up: AdsIronSource answers this and
    // IsRewardVideoReady from its initialized flag, not from a loaded ad.
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardVideoReady() const = 0;
    virtual bool IsBannerReady() const = 0;
    virtual bool IsRewardVideoAvailable() const = 0;
};

}  // namespace Kestrova::Utils
