#include "sdk/AdMediationSdk.h"
#include "engine/platform/Application.h"
#include <stdexcept>

namespace sdk {
namespace {

double Seconds(const char* key, double fallback) {
    double s = AdMediationSdk::record().Scripted(key, fallback);
    return s >= 0 ? s : fallback;
}
const char* UnitName(AdMediationSdk::AdUnit unit) {
    switch (unit) {
    case AdMediationSdk::AdUnit::Interstitial: return "interstitial";
    case AdMediationSdk::AdUnit::RewardedVideo: return "rewardedVideo";
    case AdMediationSdk::AdUnit::Banner: return "banner";
    }
    return "unknown";
}
// Listeners are copied before a delivery: a listener may subscribe or unsubscribe others.
template <class Map, class F>
void Each(const Map& listeners, F f) {
    auto copy = listeners;
    for (auto& [id, l] : copy) f(l);
}
template <class Fn, class... Args>
void Call(const Fn& fn, Args&&... args) {
    if (fn) fn(std::forward<Args>(args)...);
}

}  // namespace

SdkRecord& AdMediationSdk::record() {
    static SdkRecord* r = new SdkRecord("adMediation", "adMediation");
    return *r;
}

int AdMediationSdk::Subscribe(InterstitialListener listener) {
    _interstitial.emplace(_nextListener, std::move(listener));
    return _nextListener++;
}
int AdMediationSdk::Subscribe(RewardedVideoListener listener) {
    _rewarded.emplace(_nextListener, std::move(listener));
    return _nextListener++;
}
int AdMediationSdk::Subscribe(BannerListener listener) {
    _banner.emplace(_nextListener, std::move(listener));
    return _nextListener++;
}
void AdMediationSdk::Unsubscribe(int id) {
    _interstitial.erase(id);
    _rewarded.erase(id);
    _banner.erase(id);
}

void AdMediationSdk::Notify(const std::string& event, std::function<void()> deliver, double delay) {
    record().AnswerOnMainThread(delay, [event, deliver = std::move(deliver)] {
        record().Add({{"call", "notify"}, {"event", event}});
        deliver();
    });
}

void AdMediationSdk::SetClientSideCallbacks(bool enabled) {
    record().Add({{"call", "setClientSideCallbacks"}, {"enabled", enabled}});
}

std::string AdMediationSdk::GetAdvertiserId() {
    return record().Scripted("advertiserId", engine::SystemInfo::deviceUniqueIdentifier());
}

void AdMediationSdk::ValidateIntegration() { record().Add({{"call", "validateIntegration"}}); }

std::string AdMediationSdk::PluginVersion() { return "7.3.0-desktop"; }

void AdMediationSdk::SetUserId(const std::string& userId) { record().Add({{"call", "setUserId"}, {"userId", userId}}); }

void AdMediationSdk::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
    nlohmann::json names = nlohmann::json::array();
    for (AdUnit u : units) names.push_back(UnitName(u));
    record().Add({{"call", "init"}, {"keyGiven", !appKey.empty()}, {"units", names}});
    if (record().Told("failStart")) throw std::runtime_error("ad mediation stand-in: start-up failed");
    for (AdUnit u : units) {
        _units.push_back(u);
        if (u == AdUnit::RewardedVideo && !record().Told("silent")) MakeRewardedAvailable();
    }
}

void AdMediationSdk::MakeRewardedAvailable() {
    Notify(
        "rewardedVideoAvailabilityChanged",
        [] {
            bool fill = !record().Told("noFill");
            _rewardedAvailable = fill;
            Each(_rewarded, [fill](const RewardedVideoListener& l) { Call(l.availabilityChanged, fill); });
        },
        Seconds("loadSeconds", 0.5));
}

void AdMediationSdk::LoadInterstitial() {
    record().Add({{"call", "loadInterstitial"}});
    if (record().Told("silent")) return;
    record().AnswerOnMainThread(Seconds("loadSeconds", 0.5), [] { FinishLoad(); });
}

void AdMediationSdk::FinishLoad() {
    int code = 0;
    std::string description;
    bool started = false;
    for (AdUnit u : _units) started = started || u == AdUnit::Interstitial;
    if (!started) code = 510, description = "Interstitial unit not started";
    else if (record().Told("noFill")) code = 509, description = "No ads to show";
    else if (_loadErrorsUsed < record().Scripted("loadErrors", 0)) {
        ++_loadErrorsUsed;
        code = 520, description = "Load failed";
    }
    if (code) {
        record().Add({{"call", "notify"}, {"event", "interstitialLoadFailed"}, {"code", code}});
        Each(_interstitial, [&](const InterstitialListener& l) { Call(l.loadFailed, code, description); });
        return;
    }
    _interstitialLoaded = true;
    record().Add({{"call", "notify"}, {"event", "interstitialReady"}});
    Each(_interstitial, [](const InterstitialListener& l) { Call(l.ready); });
}

bool AdMediationSdk::IsInterstitialReady() { return _interstitialLoaded; }

void AdMediationSdk::ShowInterstitial() {
    record().Add({{"call", "showInterstitial"}});
    if (record().Told("silent")) return;
    int code = 0;
    std::string description;
    if (record().Told("showFails")) code = 1022, description = "Show failed";
    else if (!_interstitialLoaded) code = 509, description = "No ads to show";
    else if (_showing != Showing::None) code = 1023, description = "Another ad is showing";
    if (code) {
        Notify("interstitialShowFailed", [code, description] {
            Each(_interstitial, [&](const InterstitialListener& l) { Call(l.showFailed, code, description); });
        });
        return;
    }
    _interstitialLoaded = false;
    record().AnswerOnMainThread(0, [] { OpenInterstitial(); });
}

void AdMediationSdk::OpenInterstitial() {
    _showing = Showing::Interstitial;
    long long serial = ++_showSerial;
    record().Add({{"call", "notify"}, {"event", "interstitialOpened"}});
    Each(_interstitial, [](const InterstitialListener& l) {
        Call(l.showSucceeded);
        Call(l.opened);
    });
    if (record().Told("manualClose")) return;
    record().AnswerOnMainThread(Seconds("interstitialSeconds", 2), [serial] {
        if (serial == _showSerial) CloseShowing(true);
    });
}

bool AdMediationSdk::IsRewardedVideoAvailable() { return _rewardedAvailable; }

void AdMediationSdk::ShowRewardedVideo() {
    record().Add({{"call", "showRewardedVideo"}});
    if (record().Told("silent")) return;
    int code = 0;
    std::string description;
    if (record().Told("showFails")) code = 1022, description = "Show failed";
    else if (!_rewardedAvailable) code = 509, description = "No ads to show";
    else if (_showing != Showing::None) code = 1023, description = "Another ad is showing";
    if (code) {
        Notify("rewardedVideoShowFailed", [code, description] {
            Each(_rewarded, [&](const RewardedVideoListener& l) { Call(l.showFailed, code, description); });
        });
        return;
    }
    _rewardedAvailable = false;
    record().AnswerOnMainThread(0, [] { OpenRewardedVideo(); });
}

void AdMediationSdk::OpenRewardedVideo() {
    _showing = Showing::RewardedVideo;
    long long serial = ++_showSerial;
    record().Add({{"call", "notify"}, {"event", "rewardedVideoOpened"}});
    Each(_rewarded, [](const RewardedVideoListener& l) {
        Call(l.opened);
        Call(l.started);
    });
    if (record().Told("manualClose")) return;
    record().AnswerOnMainThread(Seconds("rewardedSeconds", 5), [serial] {
        if (serial == _showSerial) CloseShowing(true);
    });
}

void AdMediationSdk::CloseShowing(bool completed) {
    Showing was = _showing;
    _showing = Showing::None;
    ++_showSerial;
    if (was == Showing::Interstitial) {
        record().Add({{"call", "notify"}, {"event", "interstitialClosed"}});
        Each(_interstitial, [](const InterstitialListener& l) { Call(l.closed); });
    } else if (was == Showing::RewardedVideo) {
        record().Add({{"call", "notify"}, {"event", completed ? "rewardedVideoCompleted" : "rewardedVideoClosed"}});
        Each(_rewarded, [completed](const RewardedVideoListener& l) {
            if (completed) {
                Call(l.ended);
                Call(l.rewarded, 1, std::string("Reward"));
            }
            Call(l.closed);
        });
        MakeRewardedAvailable();
    }
}

void AdMediationSdk::CloseAd() {
    if (_showing == Showing::None) return;
    record().Add({{"call", "closeAd"}});
    CloseShowing(false);
}

void AdMediationSdk::ClickAd() {
    if (_showing == Showing::None) return;
    record().Add({{"call", "clickAd"}});
    if (_showing == Showing::Interstitial) Each(_interstitial, [](const InterstitialListener& l) { Call(l.clicked); });
    else Each(_rewarded, [](const RewardedVideoListener& l) { Call(l.clicked, std::string("DefaultRewardedVideo")); });
}

void AdMediationSdk::LoadBanner(int width, int height, BannerPosition position, const std::string& placement) {
    record().Add({{"call", "loadBanner"},
                  {"width", width},
                  {"height", height},
                  {"position", position == BannerPosition::Top ? "top" : "bottom"},
                  {"placement", placement}});
    if (record().Told("silent")) return;
    bool fill = !record().Told("noFill") && !record().Told("showFails");
    Notify(
        fill ? "bannerLoaded" : "bannerLoadFailed",
        [fill] {
            if (fill) Each(_banner, [](const BannerListener& l) { Call(l.loaded); });
            else Each(_banner, [](const BannerListener& l) { Call(l.loadFailed, 509, std::string("No ads to show")); });
        },
        Seconds("bannerSeconds", 0.5));
}

void AdMediationSdk::HideBanner() { record().Add({{"call", "hideBanner"}}); }
void AdMediationSdk::DestroyBanner() { record().Add({{"call", "destroyBanner"}}); }
void AdMediationSdk::OnApplicationPause(bool paused) { record().Add({{"call", "onApplicationPause"}, {"paused", paused}}); }

void AdMediationSdk::Reset() {
    _interstitial.clear();
    _rewarded.clear();
    _banner.clear();
    _units.clear();
    _interstitialLoaded = _rewardedAvailable = false;
    _loadErrorsUsed = 0;
    _showing = Showing::None;
    ++_showSerial;
    record().Clear();
}

}  // namespace sdk
