/*
 * Keeps config values as text in three maps, fetched, active and defaults, behind one mutex.
 * FetchAsync settles the outcome in a worker job, stores what it read in fetched, updates the
 * fetch information and calls the continuation last. GetValue and Keys do not look at fetched, so
 * new values show only after ActivateFetched has copied them to active. The usual order is
 * therefore SetDefaults, FetchAsync, then ActivateFetched from the continuation or later.
 */
#include "sdk/RemoteConfig.h"
#include "engine/core/Context.h"
#include "sdk/RemoteConfigSource.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/OutsideJson.h"
#include "engine/net/UrlForLog.h"
#include "engine/platform/Application.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <set>

namespace sdk {
namespace {

// Config values are text underneath, as the real service keeps them.
std::string ConfigText(const nlohmann::json& v) {
    // Taken directly, since dump would put JSON quotes around it. Other values keep their JSON
    // spelling: 3 becomes "3" and null becomes "null".
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    return v.dump();
}

std::string DefaultSource() {
    std::string path = engine::Application::persistentDataPath() + "/sdk/remote_config.json";
    // The error_code form does not throw when the check fails; the file then counts as absent and
    // there is no source.
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? path : std::string();
}

// The service's state in the current context, with its record.
struct ConfigState {
    SdkRecord record{"remote_config", "remoteConfig"};
    std::mutex mutex;
    RemoteConfig::ConfigSettings settings;
    RemoteConfig::FetchInfo info;
    std::map<std::string, std::string> defaults, active, fetched;
    // Set by a fetch that read a document and cleared by activation. It tells a fetched empty
    // object from nothing fetched at all.
    bool hasFetched = false;
    // The zero time point means that no fetch has succeeded yet, so nothing counts as cached.
    RemoteConfig::Clock::time_point lastSuccess{};
};

ConfigState& S() { return engine::Context::Current().Get<ConfigState>(); }

}  // namespace

RemoteConfig::Clock::time_point RemoteConfig::Now() {
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(engine::Clock::Current().wallTime())));
}

// The leading digits decide, so "3.7" gives 3 without reaching the double. Text without leading
// digits goes through DoubleValue: ".5e1" gives 5.
int64_t RemoteConfig::ConfigValue::LongValue() const {
    int64_t v = 0;
    const char* b = text.data();
    if (std::from_chars(b, b + text.size(), v).ec == std::errc()) return v;
    double d = DoubleValue();
    // Casting a double outside the int64_t range is undefined, so the bounds lie just inside it. A
    // digit string too long for int64_t ends here as 0, and so does NaN, which fails both
    // comparisons.
    return d >= -9.2e18 && d <= 9.2e18 ? static_cast<int64_t>(d) : 0;
}

// Parses a number at the very start of the text, whatever the locale, and ignores what follows:
// "1.5s" gives 1.5, but " 1.5" with its leading space gives 0.
double RemoteConfig::ConfigValue::DoubleValue() const {
    double v = 0;
    const char* b = text.data();
    return std::from_chars(b, b + text.size(), v).ec == std::errc() ? v : 0.0;
}

bool RemoteConfig::ConfigValue::BooleanValue() const {
    std::string t = text;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char may hold for non-ASCII bytes.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return t == "true" || t == "1" || t == "yes" || t == "on";
}

SdkRecord& RemoteConfig::record() { return S().record; }

RemoteConfig::ConfigSettings RemoteConfig::Settings() {
    std::lock_guard guard(S().mutex);
    return S().settings;
}

void RemoteConfig::SetSettings(ConfigSettings settings) {
    {
        std::lock_guard guard(S().mutex);
        S().settings = settings;
    }
    record().Add({{"call", "setSettings"}, {"developerMode", settings.isDeveloperMode}});
}

// The scripted outcome, source and throttle are read during the call, so later changes to the
// script do not reach this fetch. Developer mode and the last success are read when the worker job
// runs.
void RemoteConfig::FetchAsync(double cacheExpiryHours, std::function<void(TaskOutcome)> continuation) {
    std::string outcome = record().Scripted("fetch", std::string("success"));
    std::string source = record().Scripted("source", std::string());
    double throttleSeconds = record().Scripted("throttleSeconds", 3600.0);
    // A hand-written figure may be anything; a throttle longer than a year is a year.
    constexpr double kMaxThrottleSeconds = 365.0 * 24 * 3600;
    // The negated test turns NaN into 0 as well as negative figures. Together with the upper limit
    // it keeps the later cast to the clock's ticks in range.
    if (!(throttleSeconds >= 0)) throttleSeconds = 0;
    throttleSeconds = std::min(throttleSeconds, kMaxThrottleSeconds);
    if (source.empty()) source = DefaultSource();
    record().Add({{"call", "fetch"}, {"cacheExpiryHours", cacheExpiryHours}});
    record().AnswerOnWorker([=, continuation = std::move(continuation)] {
        TaskOutcome task = TaskOutcome::Completed;
        LastFetchStatus status = LastFetchStatus::Success;
        FetchFailureReason reason = FetchFailureReason::Invalid;
        std::map<std::string, std::string> values;
        bool read = false;
        if (outcome == "canceled") task = TaskOutcome::Canceled;
        else if (outcome == "faulted") task = TaskOutcome::Faulted;
        else if (outcome == "pending") status = LastFetchStatus::Pending;
        else if (outcome == "throttled") status = LastFetchStatus::Failure, reason = FetchFailureReason::Throttled;
        else if (outcome == "error") status = LastFetchStatus::Failure, reason = FetchFailureReason::Error;
        else if (outcome == "invalid") status = LastFetchStatus::Failure, reason = FetchFailureReason::Invalid;
        else {
            // Reached for "success" and also for any word not listed above, with status still
            // Success.
            bool cached;
            {
                std::lock_guard guard(S().mutex);
                // With an expiry of 12 hours and a last success 3 hours ago the source is not
                // read. Developer mode or an expiry of 0 makes each fetch read it.
                cached = !S().settings.isDeveloperMode && S().lastSuccess != Clock::time_point{} && cacheExpiryHours > 0 &&
                         Now() - S().lastSuccess < std::chrono::duration<double, std::ratio<3600>>(cacheExpiryHours);
            }
            if (!cached && !source.empty()) {
                // Read without holding the mutex, so a slow address does not block GetValue or
                // Info on other threads.
                auto text = RemoteConfigSource::Read(source);
                // A failed read is wrapped in the type that parsing returns, so one test below
                // handles both kinds of failure.
                auto j = text ? engine::OutsideJson::Parse(*text, engine::UrlForLog(source))
                              : engine::Result<nlohmann::json>(engine::Failure{text.error()});
                if (j && j->is_object()) {
                    for (auto& [k, v] : j->items()) values[k] = ConfigText(v);
                    read = true;
                } else {
                    engine::Log::Warning("remote configuration: " +
                                         (j ? engine::UrlForLog(source) + ": not a JSON object" : j.error()));
                    status = LastFetchStatus::Failure, reason = FetchFailureReason::Error;
                }
            }
        }
        {
            // Everything is published under one lock, so Info cannot see a new status with an old
            // reason. A canceled or faulted task changes nothing here.
            std::lock_guard guard(S().mutex);
            auto now = Now();
            if (task == TaskOutcome::Completed) {
                S().info.lastFetchStatus = status;
                S().info.lastFetchFailureReason = reason;
                if (reason == FetchFailureReason::Throttled)
                    S().info.throttledEndTime =
                        now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(throttleSeconds));
                if (status == LastFetchStatus::Success) {
                    S().info.fetchTime = now;
                    S().lastSuccess = now;
                    // False when the values were cached or there was no source. An earlier
                    // document still waiting for activation is then kept.
                    if (read) {
                        S().fetched = std::move(values);
                        S().hasFetched = true;
                    }
                }
            }
        }
        const char* taskName = task == TaskOutcome::Completed  ? "completed"
                               : task == TaskOutcome::Canceled ? "canceled"
                                                               : "faulted";
        const char* statusName = status == LastFetchStatus::Success   ? "success"
                                 : status == LastFetchStatus::Pending ? "pending"
                                                                      : "failure";
        record().Add({{"call", "fetchFinished"}, {"task", taskName}, {"status", statusName}, {"reason", int(reason)}});
        // Called on the worker thread after the mutex is released. The mutex is not recursive, so
        // a continuation that calls Info or ActivateFetched would deadlock if it were still held.
        if (continuation) continuation(task);
    });
}

RemoteConfig::FetchInfo RemoteConfig::Info() {
    std::lock_guard guard(S().mutex);
    return S().info;
}

bool RemoteConfig::ActivateFetched() {
    bool changed;
    {
        std::lock_guard guard(S().mutex);
        changed = S().hasFetched;
        // Replaces the whole active map: a key missing from the new document falls back to its
        // default instead of keeping its old value.
        if (S().hasFetched) S().active = S().fetched;
        S().hasFetched = false;
    }
    record().Add({{"call", "activate"}, {"activated", changed}});
    return changed;
}

void RemoteConfig::SetDefaults(const SdkValueMap& defaults) {
    nlohmann::json keys = nlohmann::json::array();
    {
        std::lock_guard guard(S().mutex);
        // Each call replaces the earlier defaults entirely; the two sets are not merged.
        S().defaults.clear();
        for (auto& [k, v] : defaults) {
            // Booleans are spelled out here in the same words ConfigText uses, which BooleanValue
            // can read back.
            S().defaults[k] = std::holds_alternative<bool>(v) ? (std::get<bool>(v) ? "true" : "false") : ToText(v);
            keys.push_back(k);
        }
    }
    // Names only: defaults may hold keys of other services.
    record().Add({{"call", "setDefaults"}, {"keys", keys}});
}

RemoteConfig::ConfigValue RemoteConfig::GetValue(const std::string& key) {
    std::lock_guard guard(S().mutex);
    if (auto it = S().active.find(key); it != S().active.end()) return {it->second};
    if (auto it = S().defaults.find(key); it != S().defaults.end()) return {it->second};
    // An unknown key gives empty text, which reads as 0, 0.0 and false.
    return {};
}

std::vector<std::string> RemoteConfig::Keys() {
    std::lock_guard guard(S().mutex);
    // The set lists a key found in both maps once and returns the names sorted.
    std::set<std::string> keys;
    for (auto& [k, v] : S().defaults) keys.insert(k);
    for (auto& [k, v] : S().active) keys.insert(k);
    return {keys.begin(), keys.end()};
}

}  // namespace sdk
