/*
 * Drives the house-ads plugin through static Java calls and turns its event strings back into
 * notifications. Outgoing requests go through Call, except for activation and start-up, which
 * handle bridge errors themselves. Initialize reads the advertising id and secret key from the
 * InHouseCrossPromotionHelper singleton, so both must be set there first. Incoming events enter at
 * LogEvent, which raises the inherited notifications.
 */
#include "services/ads/InHouseCrossPromotionAndroid.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/ads/InHouseCrossPromotionHelper.h"
#include <exception>

namespace Kestrova::CrossPromotion {

void InHouseCrossPromotionAndroid::Call(const std::string& method, const std::vector<std::string>& args) {
    try {
        // The class is opened anew for each call, so these requests do not depend on javaClass
        // having been filled by Initialize.
        sdk::JavaClass(PackageClassName).CallStatic(method, args);
    } catch (const std::exception& e) {
        engine::Log::Error("[CrossPromotion: ] " + method + " failed: " + e.what());
    }
}

void InHouseCrossPromotionAndroid::ActivePlugin(const std::string& parameters) {
    // The record holds the secret key, so only the redacted form is logged; the plugin receives
    // the full one.
    engine::Log::Info("[CrossPromotion: ] active plugin with params " +
                      InHouseCrossPromotionHelper::WithoutSecretKey(parameters));
    try {
        // This method is called through the int-returning form, which Call does not offer; the
        // returned number is dropped.
        sdk::JavaClass(PackageClassName).CallStaticInt("ActiveUnity", {parameters});
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[CrossPromotion: ] ActiveUnity failed: ") + e.what());
    }
}

engine::Routine InHouseCrossPromotionAndroid::Initialize() {
    engine::Log::Info("[CrossPromotion: ] Init 0 ");
    // Cleared first, so a repeated start-up does not report ready on the strength of an earlier
    // one.
    initialized = false;
    bool started = false;
    try {
        engine::Log::Info("[CrossPromotion: ] Init ");
        javaClass.emplace(PackageClassName);
        const InHouseCrossPromotionHelper& service = InHouseCrossPromotionHelper::Instance();
        // The id is handed over before InitialAds. If either call throws, started stays false and
        // the provider reports not ready.
        javaClass->CallStatic("SetAdsId", {service.advertisingId});
        javaClass->CallStatic("InitialAds", {service.GetSecretKey()});
        started = true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[CrossPromotion: ] Init failed: ") + e.what());
    }
    OnEnabled();
    initialized = started;
    // The wait comes after the flag is set: readiness is visible at once, while the routine itself
    // ends a second later, after a failed start too.
    co_await engine::WaitForSeconds(1.0f);
}

void InHouseCrossPromotionAndroid::ShowInterstitial() {
    engine::Log::Info("[CrossPromotion: ] show intertitial ads ");
    Call("ShowIntertitialAds");
}

void InHouseCrossPromotionAndroid::ShowRewardVideo() {
    engine::Log::Info("[CrossPromotion: ] show reward video ads ");
    Call("ShowRewardAds");
}

void InHouseCrossPromotionAndroid::ShowBanner() {
    engine::Log::Info("[CrossPromotion: ] show banner ads ");
    Call("ShowBannerAds");
}

void InHouseCrossPromotionAndroid::SetCurrentBundleId(const std::string& bundleId) {
    // The id goes out with a trailing separator, whereas the app name and version are sent as
    // given.
    Call("SetCurrentBundleId", {bundleId + ";"});
}
void InHouseCrossPromotionAndroid::SetCurrentAppName(const std::string& appName) { Call("SetCurrentAppName", {appName}); }
void InHouseCrossPromotionAndroid::SetCurrentVersion(const std::string& version) { Call("SetCurrentVersion", {version}); }
void InHouseCrossPromotionAndroid::ActiveLog(bool) { SetCurrentBundleId(engine::Application::identifier()); }

void InHouseCrossPromotionAndroid::LogEvent(const std::string& eventData) {
    // Events are matched as whole strings; one that equals none of the four below is logged and
    // raises nothing.
    engine::Log::Info("[CrossPromotion: ] callback from Android " + eventData);
    if (eventData == "videoads_end") {
        engine::Log::Info("[CrossPromotion: ] reward video ended");
        OnRewardedVideoAdEnded.Raise();
    }
    if (eventData == "videoads_close") {
        engine::Log::Info("[CrossPromotion: ] reward video closed");
        OnRewardVideoClosed.Raise();
    }
    if (eventData == "fullads_end") {
        engine::Log::Info("[CrossPromotion: ] interstitial ended");
        OnInterstitialEnd.Raise();
    }
    if (eventData == "fullads_close") {
        engine::Log::Info("[CrossPromotion: ] interstitial closed");
        OnInterstitialClosed.Raise();
    }
}

}  // namespace Kestrova::CrossPromotion
