/*
 * Runs the cross-promotion service from registry to callback. Initialize builds the providers once
 * and asks for the advertising id; when a non-empty id arrives, OnAdvertisingId builds the
 * activation record, hands it to the first provider, then wires up and starts each one. Show
 * requests store their callback and go to that same first provider. Results return either as
 * plugin strings through LogEvent or as provider notifications wired in Attach, and both routes
 * end in Complete, which lets a stored callback run once.
 */
#include "services/ads/InHouseCrossPromotionHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "sdk/AdvertisingId.h"
#include "sdk/HouseAdsPlugin.h"
#include "services/ads/IPManager.h"
#include "services/ads/InHouseCrossPromotionAndroid.h"
#include "services/ads/InHouseEventCallback.h"
#include <algorithm>
#include <exception>

namespace Kestrova::CrossPromotion {
namespace {

// A free-text value cannot be allowed to shift the fields of the record after it.
std::string Field(std::string value) {
    // For example, "Cats;Dogs" becomes "Cats Dogs". WithoutSecretKey finds the key by counting
    // separators, so an extra one in the product name would push the key out of the field it
    // blanks.
    std::replace(value.begin(), value.end(), ';', ' ');
    return value;
}

// A single-use callback: cleared before it runs, so that the callback may make a new request.
void Complete(InHouseCrossPromotionHelper::Completion& pending, bool result) {
    // A moved-from std::function has an unspecified value, hence the explicit reset. With nothing
    // pending this does nothing, so an "end" followed by a "close" answers a single request once.
    auto taken = std::move(pending);
    pending = nullptr;
    if (taken) taken(result);
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

void InHouseCrossPromotionHelper::Fields(engine::FieldVisitor& f) {
    f.Type("InHouseCrossPromotionHelper");
    f("isShowLog", isShowLog);
    f("iosSecretKey", iosSecretKey);
    f("androidSecretKey", androidSecretKey);
    f("adsProviders", adsProviders);
}

void InHouseCrossPromotionHelper::Awake() {
    // The reference is tested when an event arrives, since the receiver may still be called after
    // this object is gone.
    engine::Ref<InHouseCrossPromotionHelper> self(this);
    sdk::HouseAdsPlugin::SetReceiver([self](const std::string& event) {
        if (self) self->LogEvent(event);
    });
}

void InHouseCrossPromotionHelper::Start() { engine::DontDestroyOnLoad(entity()); }

void InHouseCrossPromotionHelper::OnDestroy() {
    // A duplicate being destroyed must not unhook the receiver while another instance is the
    // singleton.
    if (!singleton || singleton.Get() == this) sdk::HouseAdsPlugin::SetReceiver(nullptr);
}

void InHouseCrossPromotionHelper::OnApplicationPause(bool paused) {
    for (auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(paused);
}

void InHouseCrossPromotionHelper::Initialize() {
    if (!initialized) {
        initialized = true;
        // A map filled beforehand is kept as it is, and interstitialProviders is then left to
        // whoever filled it.
        if (adsProvidersMap.empty()) {
            if (std::find(adsProviders.begin(), adsProviders.end(), "Crosspromotion") != adsProviders.end())
                adsProvidersMap["Crosspromotion"] = std::make_unique<InHouseCrossPromotionAndroid>();
            // The list order decides which provider is first and so receives the shows. Names
            // without a registered provider are skipped. The pointers are borrowed; the map owns
            // the objects.
            for (const std::string& name : adsProviders)
                if (InHouseCrossPromotionProvider* p = GetAdsProvider(name)) interstitialProviders.push_back(p);
        }
    }
    engine::Ref<InHouseCrossPromotionHelper> self(this);
    sdk::AdvertisingId::RequestAdvertisingIdentifierAsync([self](const std::string& id, bool, const std::string&) {
        if (self) self->OnAdvertisingId(id);
    });
}

const std::string& InHouseCrossPromotionHelper::GetSecretKey() const {
    // Every platform other than "IPhonePlayer" gets the Android key.
    return engine::Application::platform() == "IPhonePlayer" ? iosSecretKey : androidSecretKey;
}

InHouseCrossPromotionHelper::DeviceFacts InHouseCrossPromotionHelper::DeviceFacts::Current() {
    using engine::SystemInfo;
    return {engine::Application::productName(), SystemInfo::deviceModel(), SystemInfo::deviceName(),
            SystemInfo::operatingSystem(), SystemInfo::systemLanguage()};
}

std::string InHouseCrossPromotionHelper::BuildParameters(const DeviceFacts& device) const {
    using engine::Application;
    // The order is fixed by position: the secret key must stay at index 4, the field
    // WithoutSecretKey blanks.
    const std::string fields[] = {
        advertisingId,  Application::identifier(),     Application::version(),    Field(device.productName),
        GetSecretKey(), isShowLog ? "True" : "False",  Field(device.deviceModel), Field(device.deviceName),
        "Desktop",      Field(device.operatingSystem), Field(device.language),    IPManager::GetLocalIPAddress(),
    };
    std::string record;
    for (const std::string& f : fields) record += f + ";";
    return record + ";;";
}

std::string InHouseCrossPromotionHelper::WithoutSecretKey(const std::string& record) {
    std::string out;
    size_t field = 0, start = 0;
    for (;;) {
        size_t end = record.find(';', start);
        // Only the text of field 4 is dropped, its separator is kept: "id;app;1.0;Game;KEY;True;"
        // becomes "id;app;1.0;Game;;True;", so later fields hold their places.
        if (field != 4) out.append(record, start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) return out;
        out += ';';
        start = end + 1;
        ++field;
    }
}

void InHouseCrossPromotionHelper::OnAdvertisingId(const std::string& id) {
    // Stored before any provider starts, because both the record and the Android provider's
    // Initialize read it from here. An empty id ends the start-up at the next line.
    advertisingId = id;
    if (advertisingId.empty()) return;
    std::string parameters;
    try {
        parameters = BuildParameters(DeviceFacts::Current());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[CrossPromotion: ] ") + e.what());
        // Without a record no provider is attached or started.
        return;
    }
    engine::Log::Info("[CrossPromotion: ] params 2 " + WithoutSecretKey(parameters));
    if (!interstitialProviders.empty()) interstitialProviders[0]->ActivePlugin(parameters);
    for (auto& [name, provider] : adsProvidersMap) {
        // Attached before its routine starts, so notifications raised during start-up already have
        // listeners.
        Attach(*provider);
        StartRoutine(provider->Initialize());
    }
}

void InHouseCrossPromotionHelper::Attach(InHouseCrossPromotionProvider& p) {
    auto interstitialDone = [this] { Complete(OnIntertitialClosedEvent, true); };
    auto rewardDone = [this] { Complete(OnRewardVideoClosedEvent, true); };
    p.OnInitIntertitialAds.Add([this] { OnIntertitialInitEvent.Raise(); });
    // These events answer no request. A false result comes from an error string in LogEvent or
    // from having no provider.
    for (auto* quiet :
         {&p.OnInterstitialRequest, &p.OnInterstitialRequestFailed, &p.OnInterstitialRequestSuccess, &p.OnInterstitialShowSuccess,
          &p.OnInterstitialClicked, &p.OnRewardVideoRequest, &p.OnRewardVideoShowSuccess, &p.OnRewardedVideoAdsRequestSuccess,
          &p.OnRewardedVideoAdRequestFailed, &p.OnRewardedVideoAdClicked})
        quiet->Add([] {});
    p.OnInterstitialClosed.Add(interstitialDone);
    p.OnInterstitialEnd.Add(interstitialDone);
    p.OnInitRewardAds.Add([this] { OnRewardVideoInitEvent.Raise(); });
    p.OnRewardVideoClosed.Add(rewardDone);
    p.OnRewardedVideoAdEnded.Add(rewardDone);
}

// The result tells whether the request was passed on, not whether an ad appeared. pending refers
// to the member itself, so Complete clears the stored callback.
bool InHouseCrossPromotionHelper::ShowThroughFirstProvider(Completion& pending, void (InHouseCrossPromotionProvider::*show)()) {
    if (interstitialProviders.empty()) {
        engine::Log::Warning("[CrossPromotion: ] not set up: no provider to show an ad");
        Complete(pending, false);
        return false;
    }
    (interstitialProviders[0]->*show)();
    return true;
}

void InHouseCrossPromotionHelper::ShowIntertitialAds(Completion callback) {
    // Stored before the show call, so an event that arrives during it finds the callback. An
    // earlier one still waiting is dropped without an answer.
    OnIntertitialClosedEvent = std::move(callback);
    ShowThroughFirstProvider(OnIntertitialClosedEvent, &InHouseCrossPromotionProvider::ShowInterstitial);
}

void InHouseCrossPromotionHelper::ShowRewardVideoAds(Completion callback) {
    OnRewardVideoClosedEvent = std::move(callback);
    ShowThroughFirstProvider(OnRewardVideoClosedEvent, &InHouseCrossPromotionProvider::ShowRewardVideo);
}

void InHouseCrossPromotionHelper::ShowRewardBannerAds(Completion callback) {
    OnBannerClosedEvent = std::move(callback);
    ShowThroughFirstProvider(OnBannerClosedEvent, &InHouseCrossPromotionProvider::ShowBanner);
}

void InHouseCrossPromotionHelper::LogEvent(const std::string& eventData) {
    using E = InHouseEventCallback;
    if (eventData == E::videoads_init) OnRewardVideoInitEvent.Raise();
    if (eventData == E::videoads_end) Complete(OnRewardVideoClosedEvent, true);
    if (eventData == E::videoads_close) Complete(OnRewardVideoClosedEvent, true);
    // Errors are matched by substring, so the string may carry further detail, and are logged only
    // while a request is waiting.
    if (Contains(eventData, E::videoads_error) && OnRewardVideoClosedEvent) {
        engine::Log::Error("ad request failed to load: " + eventData);
        Complete(OnRewardVideoClosedEvent, false);
    }
    if (eventData == E::fullads_init) OnIntertitialInitEvent.Raise();
    if (eventData == E::fullads_end) Complete(OnIntertitialClosedEvent, true);
    if (eventData == E::fullads_close) Complete(OnIntertitialClosedEvent, true);
    if (Contains(eventData, E::fullads_error) && OnIntertitialClosedEvent) {
        engine::Log::Error("ad request failed to load: " + eventData);
        Complete(OnIntertitialClosedEvent, false);
    }
}

InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::GetAdsProvider(const std::string& name) const {
    auto it = adsProvidersMap.find(name);
    return it == adsProvidersMap.end() ? nullptr : it->second.get();
}

bool InHouseCrossPromotionHelper::IsAdsProviderInitialized(const std::string& name) const {
    InHouseCrossPromotionProvider* p = GetAdsProvider(name);
    return p && p->IsInterstitialReady();
}

}  // namespace Kestrova::CrossPromotion
