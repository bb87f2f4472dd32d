#pragma once
#include "engine/sdk/SdkRecord.h"
#include <functional>
#include <string>
#include <vector>

namespace engine::sdk {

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

    // One static call; throws std::runtime_error for a method the class does not have.
    static int Call(const std::string& method, const std::vector<std::string>& args);
    // Where the event strings go; the game's service sets it.
    static void SetReceiver(std::function<void(const std::string&)> receiver);
    // Sends one event string; it arrives on the main thread in a later frame (tests script the
    // plugin with it). Dropped when no receiver is set by then.
    static void Send(const std::string& event, double afterSeconds = 0);

    static SdkRecord& record();
    static void Reset();

private:
    static inline std::function<void(const std::string&)> _receiver;
};

} // namespace engine::sdk
