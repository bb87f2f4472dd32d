#pragma once
#include "engine/core/Context.h"
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

namespace sdk {

// How the stand-ins are told to behave: to fail, throttle or be slow. Read once from
// <data dir>/sdk/settings.json when present; tests set it directly. One object member per
// stand-in ("dependencies", "analytics", "push", "remoteConfig", "attribution", "adMediation",
// "houseAds", "advertisingId").
class SdkSettings {
public:
    // The member for one stand-in, an empty object when absent.
    static nlohmann::json Section(const std::string& name);
    // One member of a section, or `fallback` when it is absent or of another JSON type: the
    // file is written by hand, and a slip in it must not throw out of an SDK call.
    template <class T>
    static T Value(const nlohmann::json& section, const char* key, T fallback) {
        auto it = section.find(key);
        if (it == section.end()) return fallback;
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if (!it->is_number_integer()) return fallback;
        }
        try {
            return it->get<T>();
        } catch (const nlohmann::json::exception&) {
            return fallback;
        }
    }
    static void Set(nlohmann::json settings);
    // Forgets what was set; the file is read again on next use.
    static void Reset();
    static std::string FilePath();

private:
    // The current context's settings.
    struct State {
        std::mutex _mutex;
        nlohmann::json _settings = nlohmann::json::object();
        bool _read = false;
    };
    static State& S() { return engine::Context::Current().Get<State>(); }
};

}  // namespace sdk
