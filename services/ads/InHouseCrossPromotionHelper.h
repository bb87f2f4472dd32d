#pragma once
#include "services/ads/InHouseCrossPromotionProvider.h"
#include "services/utils/Notification.h"
#include "services/utils/SingletonMono.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kestrova::CrossPromotion {

// The cross-promotion service: activates the publisher's house-ads plugin with the device's
// advertising id and the app's details, forwards show requests to it and turns its event
// strings into each request's completion callback (true: ended or closed, false: an error).
// Kept across scene loads from its start. Main thread only.
class InHouseCrossPromotionHelper : public Utils::SingletonMono<InHouseCrossPromotionHelper> {
public:
    using Completion = std::function<void(bool)>;

    bool isShowLog = true;         // scene-set
    std::string iosSecretKey;      // scene-set
    std::string androidSecretKey;  // scene-set
    bool initialized = false;
    std::string advertisingId;
    std::vector<std::string> adsProviders{"Crosspromotion"};  // scene-set
    std::map<std::string, std::unique_ptr<InHouseCrossPromotionProvider>> adsProvidersMap;
    std::vector<InHouseCrossPromotionProvider*> interstitialProviders;
    Utils::Notification<> OnIntertitialInitEvent;
    Completion OnIntertitialClosedEvent;
    Utils::Notification<> OnRewardVideoInitEvent;
    Completion OnRewardVideoClosedEvent;
    Completion OnBannerClosedEvent;
    // Declared for listeners; the plugin reports no such moments.
    Utils::Notification<> OnIntertitialEndEvent, OnRewardVideoEndedEvent, OnBannerEndedEvent;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Sets the registry up once, then asks for the advertising id (every call asks again).
    void Initialize();
    // Each replaces the pending callback of its kind. Before the registry is set up there is
    // no plugin to ask, and the callback answers false at once.
    void ShowIntertitialAds(Completion callback);
    void ShowRewardVideoAds(Completion callback);
    void ShowRewardBannerAds(Completion callback);
    // The plugin's event strings arrive here.
    void LogEvent(const std::string& eventData);
    const std::string& GetAdsId() const { return advertisingId; }
    const std::string& GetSecretKey() const;
    InHouseCrossPromotionProvider* GetAdsProvider(const std::string& name) const;
    bool IsAdsProviderInitialized(const std::string& name) const;

    // The activation record as it may be written down: the secret-key field left empty.
    static std::string WithoutSecretKey(const std::string& record);
    // The free-text facts of the activation record.
    struct DeviceFacts {
        std::string productName, deviceModel, deviceName, operatingSystem, language;
        static DeviceFacts Current();
    };
    // The activation record: twelve fields each followed by ";", then ";;". Throws when the
    // device has no IPv4 address.
    std::string BuildParameters(const DeviceFacts& device) const;

private:
    void OnAdvertisingId(const std::string& id);
    void Attach(InHouseCrossPromotionProvider& provider);
    bool ShowThroughFirstProvider(Completion& pending, void (InHouseCrossPromotionProvider::*show)());
};

}  // namespace Kestrova::CrossPromotion
