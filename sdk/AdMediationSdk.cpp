/*
 * Answers the calls of an ad mediation SDK from a script, without showing an ad. Calls that act
 * are written to the record, and their outcome is scheduled through AnswerOnMainThread, where the
 * listeners hear it. An interstitial has to be loaded before each show, while a rewarded video
 * becomes available after Init and again after each close. The methods share the listener maps,
 * the two availability flags, the kind of ad showing and a serial that tells one showing from the
 * next.
 */
#include "sdk/AdMediationSdk.h"
#include "sdk/SdkMainThread.h"
#include "engine/platform/Application.h"
#include <stdexcept>

namespace sdk {
namespace {

// A negative scripted time counts as not given: -1 for loadSeconds yields 0.5, while 0 is kept.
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
    // A listener unsubscribed during the delivery still gets this event from the copy, and one
    // subscribed during it waits for the next.
    auto copy = listeners;
    for (auto& [id, l] : copy) f(l);
}
template <class Fn, class... Args>
void Call(const Fn& fn, Args&&... args) {
    // An empty callback is skipped, so a listener fills in only those it wants.
    if (fn) fn(std::forward<Args>(args)...);
}

}  // namespace

SdkRecord& AdMediationSdk::record() { return S().record; }

// The three kinds of listener draw their ids from one counter, so an id belongs to a single map
// and Unsubscribe can erase it from all three without knowing its kind.
int AdMediationSdk::Subscribe(InterstitialListener listener) {
    S()._interstitial.emplace(S()._nextListener, std::move(listener));
    return S()._nextListener++;
}
int AdMediationSdk::Subscribe(RewardedVideoListener listener) {
    S()._rewarded.emplace(S()._nextListener, std::move(listener));
    return S()._nextListener++;
}
int AdMediationSdk::Subscribe(BannerListener listener) {
    S()._banner.emplace(S()._nextListener, std::move(listener));
    return S()._nextListener++;
}
void AdMediationSdk::Unsubscribe(int id) {
    S()._interstitial.erase(id);
    S()._rewarded.erase(id);
    S()._banner.erase(id);
}

// The event enters the record when it is delivered, just before the listeners run, and not when it
// is scheduled. `event` is captured by value because the answer may outlive the caller's string.
void AdMediationSdk::Notify(const std::string& event, std::function<void()> deliver, double delay) {
    record().AnswerOnMainThread(delay, [event, deliver = std::move(deliver)] {
        record().Add({{"call", "notify"}, {"event", event}});
        deliver();
    });
}

void AdMediationSdk::SetClientSideCallbacks(bool enabled) {
    record().Add({{"call", "setClientSideCallbacks"}, {"enabled", enabled}});
}

// A script can replace the id; otherwise it is the device's own.
std::string AdMediationSdk::GetAdvertiserId() {
    return record().Scripted("advertiserId", engine::SystemInfo::deviceUniqueIdentifier());
}

void AdMediationSdk::ValidateIntegration() { record().Add({{"call", "validateIntegration"}}); }

std::string AdMediationSdk::PluginVersion() { return "7.3.0-desktop"; }

void AdMediationSdk::SetUserId(const std::string& userId) { record().Add({{"call", "setUserId"}, {"userId", userId}}); }

void AdMediationSdk::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
    nlohmann::json names = nlohmann::json::array();
    for (AdUnit u : units) names.push_back(UnitName(u));
    // Only whether a key was given is recorded, not the key.
    record().Add({{"call", "init"}, {"keyGiven", !appKey.empty()}, {"units", names}});
    // Thrown before a unit is added, so a failed start leaves the list of units as it was, though
    // the call is already in the record.
    if (record().Told("failStart")) throw std::runtime_error("ad mediation stand-in: start-up failed");
    for (AdUnit u : units) {
        S()._units.push_back(u);
        if (u == AdUnit::RewardedVideo && !record().Told("silent")) MakeRewardedAvailable();
    }
}

void AdMediationSdk::MakeRewardedAvailable() {
    Notify(
        "rewardedVideoAvailabilityChanged",
        [] {
            // Read at delivery, so a script changed during the delay still counts. No fill is
            // announced as well, with false.
            bool fill = !record().Told("noFill");
            // Set before the listeners run, so one that asks IsRewardedVideoAvailable or shows the
            // video at once sees the new state.
            S()._rewardedAvailable = fill;
            Each(S()._rewarded, [fill](const RewardedVideoListener& l) { Call(l.availabilityChanged, fill); });
        },
        Seconds("loadSeconds", 0.5));
}

void AdMediationSdk::LoadInterstitial() {
    record().Add({{"call", "loadInterstitial"}});
    if (record().Told("silent")) return;
    record().AnswerOnMainThread(Seconds("loadSeconds", 0.5), [] { FinishLoad(); });
}

// Decides how a load ends once its delay is over; the first condition that holds wins and code 0
// means success. The scripted loadErrors are used up only by loads that pass the first two checks:
// with loadErrors at 2, two such loads fail and the third succeeds. A failure leaves an
// interstitial loaded earlier in place.
void AdMediationSdk::FinishLoad() {
    int code = 0;
    std::string description;
    bool started = false;
    for (AdUnit u : S()._units) started = started || u == AdUnit::Interstitial;
    if (!started) code = 510, description = "Interstitial unit not started";
    else if (record().Told("noFill")) code = 509, description = "No ads to show";
    else if (S()._loadErrorsUsed < record().Scripted("loadErrors", 0)) {
        ++S()._loadErrorsUsed;
        code = 520, description = "Load failed";
    }
    if (code) {
        record().Add({{"call", "notify"}, {"event", "interstitialLoadFailed"}, {"code", code}});
        Each(S()._interstitial, [&](const InterstitialListener& l) { Call(l.loadFailed, code, description); });
        return;
    }
    // Set first, so a listener may call ShowInterstitial from its ready callback.
    S()._interstitialLoaded = true;
    record().Add({{"call", "notify"}, {"event", "interstitialReady"}});
    Each(S()._interstitial, [](const InterstitialListener& l) { Call(l.ready); });
}

bool AdMediationSdk::IsInterstitialReady() { return S()._interstitialLoaded; }

// A refused show is answered through showFailed and does not use up the loaded ad, so it can be
// shown later.
void AdMediationSdk::ShowInterstitial() {
    record().Add({{"call", "showInterstitial"}});
    if (record().Told("silent")) return;
    int code = 0;
    std::string description;
    if (record().Told("showFails")) code = 1022, description = "Show failed";
    else if (!S()._interstitialLoaded) code = 509, description = "No ads to show";
    else if (S()._showing != Showing::None) code = 1023, description = "Another ad is showing";
    if (code) {
        Notify("interstitialShowFailed", [code, description] {
            Each(S()._interstitial, [&](const InterstitialListener& l) { Call(l.showFailed, code, description); });
        });
        return;
    }
    // Spent here and not when the ad opens, so a second call in between is refused instead of
    // opening the same ad twice.
    S()._interstitialLoaded = false;
    record().AnswerOnMainThread(0, [] { OpenInterstitial(); });
}

void AdMediationSdk::OpenInterstitial() {
    S()._showing = Showing::Interstitial;
    // The timer below closes the ad only while this serial is current. If the ad opens as 5,
    // CloseAd moves the serial to 6 and the next ad opens as 7; the old timer still holds 5 and
    // leaves the new ad alone.
    long long serial = ++S()._showSerial;
    record().Add({{"call", "notify"}, {"event", "interstitialOpened"}});
    Each(S()._interstitial, [](const InterstitialListener& l) {
        Call(l.showSucceeded);
        Call(l.opened);
    });
    // No timer is set then, and the ad stays up until CloseAd.
    if (record().Told("manualClose")) return;
    record().AnswerOnMainThread(Seconds("interstitialSeconds", 2), [serial] {
        if (serial == S()._showSerial) CloseShowing(true);
    });
}

bool AdMediationSdk::IsRewardedVideoAvailable() { return S()._rewardedAvailable; }

// Same checks and order as ShowInterstitial, against the rewarded video's own flag. What differs
// is the refill: CloseShowing asks for the next video itself, with no load call.
void AdMediationSdk::ShowRewardedVideo() {
    record().Add({{"call", "showRewardedVideo"}});
    if (record().Told("silent")) return;
    int code = 0;
    std::string description;
    if (record().Told("showFails")) code = 1022, description = "Show failed";
    else if (!S()._rewardedAvailable) code = 509, description = "No ads to show";
    else if (S()._showing != Showing::None) code = 1023, description = "Another ad is showing";
    if (code) {
        Notify("rewardedVideoShowFailed", [code, description] {
            Each(S()._rewarded, [&](const RewardedVideoListener& l) { Call(l.showFailed, code, description); });
        });
        return;
    }
    S()._rewardedAvailable = false;
    record().AnswerOnMainThread(0, [] { OpenRewardedVideo(); });
}

void AdMediationSdk::OpenRewardedVideo() {
    S()._showing = Showing::RewardedVideo;
    long long serial = ++S()._showSerial;
    record().Add({{"call", "notify"}, {"event", "rewardedVideoOpened"}});
    Each(S()._rewarded, [](const RewardedVideoListener& l) {
        Call(l.opened);
        Call(l.started);
    });
    if (record().Told("manualClose")) return;
    // Running to the end of the timer is what earns the reward; a CloseAd before it changes the
    // serial and this answer does nothing.
    record().AnswerOnMainThread(Seconds("rewardedSeconds", 5), [serial] {
        if (serial == S()._showSerial) CloseShowing(true);
    });
}

// Ends the current showing for both ways out: the timer passes true, CloseAd false. Only a
// rewarded video tells them apart: completed, it sends ended, rewarded and closed in that order;
// cut short, closed alone. An interstitial sends closed either way.
void AdMediationSdk::CloseShowing(bool completed) {
    Showing was = S()._showing;
    // Cleared before the listeners run, so one that shows the next ad from its closed callback is
    // not told that another is showing.
    S()._showing = Showing::None;
    ++S()._showSerial;
    if (was == Showing::Interstitial) {
        record().Add({{"call", "notify"}, {"event", "interstitialClosed"}});
        Each(S()._interstitial, [](const InterstitialListener& l) { Call(l.closed); });
    } else if (was == Showing::RewardedVideo) {
        record().Add({{"call", "notify"}, {"event", completed ? "rewardedVideoCompleted" : "rewardedVideoClosed"}});
        Each(S()._rewarded, [completed](const RewardedVideoListener& l) {
            if (completed) {
                Call(l.ended);
                Call(l.rewarded, 1, std::string("Reward"));
            }
            Call(l.closed);
        });
        MakeRewardedAvailable();
    }
}

// With no ad up this does nothing and leaves no trace in the record; ClickAd is the same.
void AdMediationSdk::CloseAd() {
    if (S()._showing == Showing::None) return;
    record().Add({{"call", "closeAd"}});
    CloseShowing(false);
}

// A click leaves the ad open and its timer running.
void AdMediationSdk::ClickAd() {
    if (S()._showing == Showing::None) return;
    record().Add({{"call", "clickAd"}});
    if (S()._showing == Showing::Interstitial) Each(S()._interstitial, [](const InterstitialListener& l) { Call(l.clicked); });
    else Each(S()._rewarded, [](const RewardedVideoListener& l) { Call(l.clicked, std::string("DefaultRewardedVideo")); });
}

void AdMediationSdk::LoadBanner(int width, int height, BannerPosition position, const std::string& placement) {
    record().Add({{"call", "loadBanner"},
                  {"width", width},
                  {"height", height},
                  {"position", position == BannerPosition::Top ? "top" : "bottom"},
                  {"placement", placement}});
    if (record().Told("silent")) return;
    // Settled at the call, unlike the rewarded video's fill, so a script changed during the delay
    // does not alter this answer.
    bool fill = !record().Told("noFill") && !record().Told("showFails");
    Notify(
        fill ? "bannerLoaded" : "bannerLoadFailed",
        [fill] {
            if (fill) Each(S()._banner, [](const BannerListener& l) { Call(l.loaded); });
            else Each(S()._banner, [](const BannerListener& l) { Call(l.loadFailed, 509, std::string("No ads to show")); });
        },
        Seconds("bannerSeconds", 0.5));
}

// No banner state is kept, so hiding or destroying one only leaves a line in the record, and a
// load still under way is answered all the same.
void AdMediationSdk::HideBanner() { record().Add({{"call", "hideBanner"}}); }
void AdMediationSdk::DestroyBanner() { record().Add({{"call", "destroyBanner"}}); }
void AdMediationSdk::OnApplicationPause(bool paused) { record().Add({{"call", "onApplicationPause"}, {"paused", paused}}); }

}  // namespace sdk
