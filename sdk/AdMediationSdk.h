#pragma once
#include "engine/core/Context.h"
#include "sdk/SdkRecord.h"
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sdk {

// The ad-mediation SDK: ad units started with the app key, interstitial loads and shows,
// rewarded videos, banners, the pause call, the advertiser id and the plugin version. Its
// notifications arrive on the main thread after game time has passed (SdkMainThread).
//
// By default every request fills: a load takes 0.5 s, a shown interstitial closes 2 s after it
// opens, a rewarded video ends, rewards and closes 5 s after it opens, a banner loads in 0.5 s.
// The "adMediation" member of the stand-in settings scripts it otherwise:
//   "failStart": true      starting an ad unit throws
//   "noFill": true         every load fails (code 509), no rewarded video becomes available
//   "loadErrors": N        the next N interstitial loads fail (code 520)
//   "showFails": true      every show fails (code 1022)
//   "silent": true         nothing is ever answered
//   "manualClose": true    a shown ad stays until CloseAd() (the window's close button)
//   "loadSeconds", "interstitialSeconds", "rewardedSeconds", "bannerSeconds": the timings
// The record says whether an app key was given, never which.
class AdMediationSdk {
public:
    enum class AdUnit { Interstitial, RewardedVideo, Banner };
    enum class BannerPosition { Top, Bottom };
    enum class Showing { None, Interstitial, RewardedVideo };

    struct InterstitialListener {
        std::function<void()> ready;
        std::function<void(int code, const std::string& description)> loadFailed;
        std::function<void()> showSucceeded;
        std::function<void(int code, const std::string& description)> showFailed;
        std::function<void()> clicked, opened, closed, rewarded;
    };
    struct RewardedVideoListener {
        std::function<void()> opened, closed;
        std::function<void(bool available)> availabilityChanged;
        std::function<void()> started, ended;
        std::function<void(int amount, const std::string& rewardName)> rewarded;
        std::function<void(int code, const std::string& description)> showFailed;
        std::function<void(const std::string& placement)> clicked;
    };
    struct BannerListener {
        std::function<void()> loaded, clicked, leftApplication, screenDismissed, screenPresented;
        std::function<void(int code, const std::string& description)> loadFailed;
    };

    // Each returns an id for Unsubscribe.
    static int Subscribe(InterstitialListener listener);
    static int Subscribe(RewardedVideoListener listener);
    static int Subscribe(BannerListener listener);
    static void Unsubscribe(int id);

    static void SetClientSideCallbacks(bool enabled);
    static std::string GetAdvertiserId();
    static void ValidateIntegration();
    static std::string PluginVersion();
    static void SetUserId(const std::string& userId);
    // Throws std::runtime_error when told to fail its start.
    static void Init(const std::string& appKey, const std::vector<AdUnit>& units);
    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo();
    static void LoadBanner(int width, int height, BannerPosition position, const std::string& placement = {});
    static void HideBanner();
    static void DestroyBanner();
    static void OnApplicationPause(bool paused);

    // The ad on screen, for the window's full-screen placeholder.
    static Showing showing() { return S()._showing; }
    // The placeholder's close button: the ad closes now; a rewarded video closed before its end
    // earns nothing.
    static void CloseAd();
    // The user taps the ad on screen.
    static void ClickAd();

    static SdkRecord& record();

private:
    static void Notify(const std::string& event, std::function<void()> deliver, double delay = 0);
    static void FinishLoad();
    static void OpenInterstitial();
    static void OpenRewardedVideo();
    static void CloseShowing(bool completed);
    static void MakeRewardedAvailable();
    // This stand-in's state in the current context.
    struct State {
        SdkRecord record{"adMediation", "adMediation"};
        std::map<int, InterstitialListener> _interstitial;
        std::map<int, RewardedVideoListener> _rewarded;
        std::map<int, BannerListener> _banner;
        int _nextListener = 1;
        std::vector<AdUnit> _units;
        bool _interstitialLoaded = false;
        bool _rewardedAvailable = false;
        int _loadErrorsUsed = 0;
        Showing _showing = Showing::None;
        long long _showSerial = 0;  // tells a scheduled close which show it belongs to
    };
    static State& S() { return engine::Context::Current().Get<State>(); }
};

}  // namespace sdk
