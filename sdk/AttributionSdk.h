#pragma once
#include "engine/core/Context.h"
#include "sdk/SdkRecord.h"
#include <functional>
#include <map>
#include <string>

namespace sdk {

// The attribution SDK: developer key, application id, start, conversion data, launch and named
// events with a text map. The record says that a key was given, never which. Told by
// "attribution": {"failEvents": true} to throw on events, {"delayMs"} to answer slowly.
class AttributionSdk {
public:
    static void SetDevKey(const std::string& devKey);
    static void SetAppId(const std::string& appId);
    static void Start(const std::string& devKey);
    // The conversion data arrives later, on a worker thread, when a receiver is given.
    static void GetConversionData(const std::string& moment,
                                  std::function<void(std::map<std::string, std::string>)> receiver = {});
    static void TrackAppLaunch();
    // Throws std::runtime_error when told to fail.
    static void TrackRichEvent(const std::string& name, const std::map<std::string, std::string>& values);
    static bool started();

    static SdkRecord& record();

private:
    // This stand-in's state in the current context.
    struct State {
        SdkRecord record{"attribution", "attribution"};
        std::mutex _mutex;
        bool _hasKey = false;
        bool _started = false;
    };
    static State& S() { return engine::Context::Current().Get<State>(); }
};

}  // namespace sdk
