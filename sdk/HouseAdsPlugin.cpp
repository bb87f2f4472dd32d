/*
 * Plays an ad plugin that is called by method name and answers with event strings. Call records
 * the request and schedules the strings; Deliver's callback then updates the ad on screen, records
 * the string and hands it to the receiver. An ad therefore counts as showing from delivery, not
 * from the request. Shows get rising numbers, which let CloseAd cancel planned ends and closes
 * without touching those of later shows.
 */
#include "sdk/HouseAdsPlugin.h"
#include "sdk/SdkMainThread.h"
#include <stdexcept>

namespace sdk {
namespace {

// The activation record with its fifth field, the secret key, left empty.
std::string WithoutKey(const std::string& record) {
    std::string out;
    size_t field = 0, start = 0;
    while (start <= record.size()) {
        size_t end = record.find(';', start);
        std::string value = record.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only the value is skipped, its separators stay: "a;b;c;d;k;f" becomes "a;b;c;d;;f". A
        // text with fewer than five fields comes back unchanged.
        if (field != 4) out += value;
        if (end == std::string::npos) break;
        out += ';';
        start = end + 1;
        ++field;
    }
    return out;
}

}  // namespace

SdkRecord& HouseAdsPlugin::record() { return S().record; }

int HouseAdsPlugin::Call(const std::string& method, const std::vector<std::string>& args) {
    nlohmann::json entry = {{"call", method}};
    if (method == "InitialAds") entry["keyGiven"] = !args.empty() && !args[0].empty();
    else if (method == "ActiveUnity") entry["args"] = {args.empty() ? std::string() : WithoutKey(args[0])};
    else entry["args"] = args;
    static const char* known[] = {"SetAdsId",           "InitialAds",        "ActiveUnity",
                                  "ShowIntertitialAds", "ShowRewardAds",     "ShowBannerAds",
                                  "SetCurrentBundleId", "SetCurrentAppName", "SetCurrentVersion"};
    bool found = false;
    for (const char* k : known) found = found || method == k;
    // Thrown before the entry is added, so an unknown method leaves nothing in the record.
    if (!found) throw std::runtime_error("java.lang.NoSuchMethodError: " + method);
    record().Add(std::move(entry));

    // The call is still recorded and returns its usual value; only the strings are withheld.
    if (record().Told("silent")) return method == "ActiveUnity" ? 1 : 0;
    const bool fails = record().Told("showFails");
    if (method == "InitialAds") {
        Send("fullads_init", 0.5);
        Send("videoads_init", 0.5);
    } else if (method == "ShowIntertitialAds") {
        if (fails) Send("fullads_error: no ad to show");
        else {
            long long show = ++S()._shows;
            Send("fullads_show");
            Deliver("fullads_close", 2, show);
        }
    } else if (method == "ShowRewardAds") {
        if (fails) Send("videoads_error: no ad to show");
        else {
            long long show = ++S()._shows;
            Send("videoads_show");
            Deliver("videoads_end", 5, show);
            Deliver("videoads_close", 5, show);
        }
    } else if (method == "ShowBannerAds") {
        Send("bannerads_show");
    }
    return method == "ActiveUnity" ? 1 : 0;
}

void HouseAdsPlugin::SetReceiver(std::function<void(const std::string&)> receiver) { S()._receiver = std::move(receiver); }

void HouseAdsPlugin::Send(const std::string& event, double afterSeconds) { Deliver(event, afterSeconds, 0); }

void HouseAdsPlugin::Deliver(const std::string& event, double afterSeconds, long long show) {
    record().AnswerOnMainThread(afterSeconds, [event, show] {
        // Decided at delivery, not when scheduled. If CloseAd ends show 1 after 1 s, _closedUpTo
        // is 1 and the close planned for 2 s is dropped, while show 2 still passes. Number 0 skips
        // the test.
        if (show && show <= S()._closedUpTo) return;
        if (event == "fullads_show") S()._showing = Showing::Interstitial;
        else if (event == "videoads_show") S()._showing = Showing::RewardedVideo;
        else if (event == "fullads_close" || event == "videoads_close") S()._showing = Showing::None;
        record().Add({{"call", "event"}, {"event", event}});
        // Calling a copy lets the receiver replace itself through SetReceiver while it runs.
        // Without a receiver the string is still recorded.
        if (auto receiver = S()._receiver) receiver(event);
    });
}

void HouseAdsPlugin::CloseAd() {
    if (S()._showing == Showing::None) return;
    record().Add({{"call", "closeAd"}});
    const char* close = S()._showing == Showing::Interstitial ? "fullads_close" : "videoads_close";
    // Cleared now rather than on delivery, so a second CloseAd before the string arrives does
    // nothing. The string had to be chosen first, as it depends on this value.
    S()._showing = Showing::None;
    S()._closedUpTo = S()._shows;
    // Send passes show number 0, so this close gets past the cut-off just set.
    Send(close);
}

void HouseAdsPlugin::ClickAd() {
    if (S()._showing == Showing::None) return;
    record().Add({{"call", "clickAd"}});
    Send(S()._showing == Showing::Interstitial ? "fullads_click" : "videoads_click");
}

}  // namespace sdk
