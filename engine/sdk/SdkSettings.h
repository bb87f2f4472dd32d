#pragma once
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::sdk {

// How the stand-ins are told to behave: to fail, throttle or be slow. Read once from
// <data dir>/sdk/settings.json when present; tests set it directly. One object member per
// stand-in ("dependencies", "analytics", "push", "remoteConfig", "attribution").
class SdkSettings {
public:
    // The member for one stand-in, an empty object when absent.
    static nlohmann::json Section(const std::string& name);
    static void Set(nlohmann::json settings);
    // Forgets what was set; the file is read again on next use.
    static void Reset();
    static std::string FilePath();

private:
    static inline std::mutex _mutex;
    static inline nlohmann::json _settings = nlohmann::json::object();
    static inline bool _read = false;
};

} // namespace engine::sdk
