#pragma once
#include "sdk/SdkRecord.h"
#include "sdk/SdkValue.h"
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

// The vendor's remote configuration: settings with developer mode, an asynchronous fetch with a
// cache expiry, fetch information, activation, defaults, typed reads and the list of keys.
// Fetched values come from a JSON object in a local file or at an HTTP address: the stand-in
// settings' "remoteConfig": {"source"}, else <data dir>/sdk/remote_config.json when it exists.
// "remoteConfig": {"fetch": "success" | "canceled" | "faulted" | "throttled" | "pending" |
// "error" | "invalid", "delayMs", "throttleSeconds"} scripts the outcome.
class RemoteConfig {
public:
    using Clock = std::chrono::system_clock;
    // The service's present, on the engine clock's calendar as the records are: a headless
    // run's fetch times, throttling and cache expiry are the same every run.
    static Clock::time_point Now();
    enum class LastFetchStatus : int32_t { Success = 0, Failure = 1, Pending = 2 };
    enum class FetchFailureReason : int32_t { Invalid = 0, Throttled = 1, Error = 2 };
    // How the fetch task itself ended.
    enum class TaskOutcome { Completed, Canceled, Faulted };

    struct ConfigSettings {
        bool isDeveloperMode = false;
    };
    struct FetchInfo {
        LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
        FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
        Clock::time_point throttledEndTime{};
        Clock::time_point fetchTime{};
    };
    // A value as the service hands it out: text underneath, read as the caller asks.
    struct ConfigValue {
        std::string text;
        int64_t LongValue() const;
        double DoubleValue() const;
        const std::string& StringValue() const { return text; }
        bool BooleanValue() const;
    };

    static ConfigSettings Settings();
    static void SetSettings(ConfigSettings settings);
    static void FetchAsync(double cacheExpiryHours, std::function<void(TaskOutcome)> continuation);
    static FetchInfo Info();
    // Makes the last fetched values current; false when there was nothing new.
    static bool ActivateFetched();
    static void SetDefaults(const SdkValueMap& defaults);
    static ConfigValue GetValue(const std::string& key);
    static std::vector<std::string> Keys();

    static SdkRecord& record();
};

}  // namespace sdk
