/*
 * An abstract interface between the cross-promotion service and a house-ads plugin: requests go
 * down through the virtual methods, and results come back through the notifications. The helper
 * subscribes before it starts Initialize, and its shows go to the first registered provider.
 */
#pragma once
#include "engine/core/Routine.h"
#include "services/utils/Notification.h"
#include <string>

namespace Kestrova::CrossPromotion {

// A source of house ads as the cross-promotion service sees it. Main thread only.
class InHouseCrossPromotionProvider {
public:
    // The helper owns providers through pointers to this base, so deleting one must reach the
    // derived destructor.
    virtual ~InHouseCrossPromotionProvider() = default;

    Utils::Notification<> OnInitIntertitialAds;
    Utils::Notification<> OnInterstitialRequest;
    Utils::Notification<> OnInterstitialRequestFailed;
    Utils::Notification<> OnInterstitialRequestSuccess;
    Utils::Notification<> OnInterstitialShowSuccess;
    Utils::Notification<> OnInterstitialClosed;
    // End and closed both finish a show; the helper ties them to one single-use callback, so
    // raising both is allowed.
    Utils::Notification<> OnInterstitialEnd;
    Utils::Notification<> OnInterstitialClicked;
    Utils::Notification<> OnInitRewardAds;
    Utils::Notification<> OnRewardVideoRequest;
    Utils::Notification<> OnRewardVideoShowSuccess;
    Utils::Notification<> OnRewardVideoClosed;
    Utils::Notification<> OnRewardedVideoAdsRequestSuccess;
    Utils::Notification<> OnRewardedVideoAdEnded;
    Utils::Notification<> OnRewardedVideoAdRequestFailed;
    Utils::Notification<> OnRewardedVideoAdClicked;

    virtual std::string Name() const = 0;
    // The helper calls this on its first provider before that provider's Initialize, so it cannot
    // rely on start-up having run.
    virtual void ActivePlugin(const std::string& parameters) = 0;
    // The start-up, as a routine the caller starts on a behaviour of its own.
    virtual engine::Routine Initialize() = 0;
    virtual void OnApplicationPaused(bool paused) = 0;
    virtual void OnEnabled() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardVideo() = 0;
    virtual void ShowBanner() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardVideoReady() const = 0;
};

}  // namespace Kestrova::CrossPromotion
