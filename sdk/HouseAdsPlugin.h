#pragma once
#include "engine/core/Context.h"
#include "sdk/SdkRecord.h"
#include <functional>
#include <string>
#include <vector>

namespace sdk {

// The publisher's house-ads plugin, which on a phone lives on the Java side of the app: the
// static methods of its class, reached through JavaClass, and the event strings it sends back
// to the game. Every call is recorded with its arguments, the secret key left out. By default
// the plugin reports both units ready 0.5 s after "InitialAds", a shown interstitial closes
// after 2 s and a rewarded video ends and closes after 5 s. The "houseAds" member of the
// stand-in settings scripts it: "bridgeFails" (opening the class throws), "showFails" (shows
// answer with an error string), "silent" (no event strings at all).
class HouseAdsPlugin {
public:
    static constexpr const char* ClassName = "com.kestrova.inhouseads2.InHouseAdsPlugin";
    enum class Showing { None, Interstitial, RewardedVideo };

    // One static call; throws std::runtime_error for a method the class does not have.
    static int Call(const std::string& method, const std::vector<std::string>& args);
    // Where the event strings go; the game's service sets it.
    static void SetReceiver(std::function<void(const std::string&)> receiver);
    // Sends one event string; it arrives on the main thread in a later frame (tests script the
    // plugin with it). Dropped when no receiver is set by then.
    static void Send(const std::string& event, double afterSeconds = 0);

    // The house ad on screen, for the window's full-screen placeholder: from the delivery of its
    // show event string to that of its close.
    static Showing showing() { return S()._showing; }
    // The placeholder's close button: the ad leaves the screen now and its close event string
    // follows ("videoads_close" with no "videoads_end" before it for a rewarded video); the
    // end and close the plugin had planned for that show are dropped.
    static void CloseAd();
    // The user taps the house ad on screen: "fullads_click" or "videoads_click".
    static void ClickAd();

    static SdkRecord& record();

private:
    // `show` names the show an end or close belongs to, so a close button can cancel them; 0
    // for every other event string.
    static void Deliver(const std::string& event, double afterSeconds, long long show);

    // This stand-in's state in the current context.
    struct State {
        SdkRecord record{"houseAds", "houseAds"};
        Showing _showing = Showing::None;
        long long _shows = 0;       // shows asked for so far
        long long _closedUpTo = 0;  // shows whose planned end and close are dropped
        std::function<void(const std::string&)> _receiver;
    };
    static State& S() { return engine::Context::Current().Get<State>(); }
};

}  // namespace sdk
