/*
 * Brings up the Firebase modules chosen in the scene and wraps event logging, remote values and
 * push messages. Init runs the dependency check; its continuation enables analytics, subscribes to
 * the push topic, queues the ready notice and starts the remote fetch, in that order. Fetch
 * results return through DoOnMainThread to FinishFetch, which activates the values and raises the
 * completion notification. State needed by the continuation lives in a shared object or in copies,
 * not in the behaviour itself.
 */
#include "services/bootstrap/FirebaseManager.h"
#include "engine/core/Log.h"
#include "sdk/DependencyChecker.h"
#include "sdk/RemoteConfig.h"
#include "services/bootstrap/GameInitialManager.h"
#include "services/utils/Development.h"
#include "services/utils/DoOnMainThread.h"
#include <ctime>
#include <exception>

namespace Kestrova::Utils {
namespace {

using sdk::RemoteConfig;

// Formats a time point in the device's local time zone. The pattern yields 19 characters for a
// four-digit year, which fits the 32-byte buffer with its terminator.
std::string TimeText(RemoteConfig::Clock::time_point t) {
    std::time_t c = RemoteConfig::Clock::to_time_t(t);
    std::tm local{};
    // The reentrant form fills the caller's struct, so it does not depend on the static buffer
    // that localtime shares between callers.
    localtime_r(&c, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

// The second half of a fetch's completion, on the main thread.
void FinishFetch(bool error) {
    if (error) {
        GameInitialManager* bootstrap = GameInitialManager::Current();
        // With no bootstrap object the error is still logged; an existing one can silence it. The
        // notification below is raised either way.
        if (!bootstrap || bootstrap->IsCanShowLog()) Development::Log("Firebase RemoteConfig Fetch Error", 3);
        FirebaseManager::onRemoteConfigFetchComplete->Raise(false);
        return;
    }
    Development::Log("Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase Remote Config Here", 3);
    // The task's outcome and the fetch status are separate: a task that completed can still report
    // Failure or Pending here.
    RemoteConfig::FetchInfo info = RemoteConfig::Info();
    switch (info.lastFetchStatus) {
    case RemoteConfig::LastFetchStatus::Success:
        // Fetched values take effect only once activated, so this must come before the
        // notification at the end, whose subscribers may read them.
        RemoteConfig::ActivateFetched();
        Development::Log("RemoteConfig Remote data loaded and ready (last fetch time " + TimeText(info.fetchTime) + ").", 3);
        break;
    case RemoteConfig::LastFetchStatus::Failure:
        switch (info.lastFetchFailureReason) {
        case RemoteConfig::FetchFailureReason::Throttled:
            Development::Log("RemoteConfig Fetch throttled until " + TimeText(info.throttledEndTime), 3);
            break;
        case RemoteConfig::FetchFailureReason::Error: Development::Log("RemoteConfig Fetch failed for unknown reason", 3); break;
        // Logs nothing, but the completion notification is still raised below.
        case RemoteConfig::FetchFailureReason::Invalid: break;
        }
        break;
    case RemoteConfig::LastFetchStatus::Pending: Development::Log("RemoteConfig Latest Fetch call still pending.", 3); break;
    }
    // Also reached for the Failure and Pending statuses, where nothing was activated, so true does
    // not promise new values.
    FirebaseManager::onRemoteConfigFetchComplete->Raise(true);
}

}  // namespace

void FirebaseManager::Fields(engine::FieldVisitor& f) {
    f.Type("FirebaseManager");
    f("enableFirebaseCloudMessage", enableFirebaseCloudMessage);
    f("enableFirebaseRemoteConfig", enableFirebaseRemoteConfig);
    f("enableFirebaseAnalytic", enableFirebaseAnalytic);
    f("remoteConfigFetchTimeExpire", remoteConfigFetchTimeExpire);
    f("topic", topic);
}

void FirebaseManager::OnEnable() {
    sdk::PushMessaging::SetTokenRegistrationOnInitEnabled(true);
    // Clears earlier registrations first, so enabling again does not leave two copies of a handler
    // attached.
    RemovePushHandlers();
    _messageHandler = sdk::PushMessaging::AddMessageReceived(&FirebaseManager::OnMessageReceived);
    _tokenHandler = sdk::PushMessaging::AddTokenReceived(&FirebaseManager::OnTokenReceived);
}

void FirebaseManager::OnDisable() { RemovePushHandlers(); }

void FirebaseManager::OnDestroy() {
    if (enableFirebaseCloudMessage) RemovePushHandlers();
}

// Zero marks a handler as not registered. Resetting both ids makes repeated calls harmless, as
// when OnDisable is followed by OnDestroy.
void FirebaseManager::RemovePushHandlers() {
    if (_messageHandler) sdk::PushMessaging::RemoveMessageReceived(_messageHandler);
    if (_tokenHandler) sdk::PushMessaging::RemoveTokenReceived(_tokenHandler);
    _messageHandler = _tokenHandler = 0;
}

// Starts the asynchronous set-up and returns without waiting for its result; callers learn of it
// through the notifications or IsFirebaseAnalyticInitSuccess.
void FirebaseManager::Init() {
    // The continuation gets copies of the scene's switches: it may run after this behaviour is gone.
    auto state = _state;
    bool analytics = enableFirebaseAnalytic, push = enableFirebaseCloudMessage, remote = enableFirebaseRemoteConfig;
    std::string pushTopic = topic;
    double expiry = remoteConfigFetchTimeExpire;
    using sdk::DependencyChecker;
    // The capture by value takes only locals; naming a member inside the lambda would capture this
    // and tie the continuation to the behaviour's lifetime.
    DependencyChecker::CheckAndFixDependenciesAsync([=](DependencyChecker::Status status) {
        // Stored before the check, so dependencyStatus() also shows the reason for a failure.
        state->dependencyStatus = static_cast<int>(status);
        if (status != DependencyChecker::Status::Available) {
            engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                               DependencyChecker::StatusName(status));
            // Ends set-up with no module switched on and no notification raised, so subscribers
            // waiting for the ready notice hear nothing.
            return;
        }
        engine::Log::Info("Kestrova InitializeFirebase");
        if (analytics) {
            sdk::AnalyticsSdk::SetAnalyticsCollectionEnabled(true);
            // Opens the gate that AnalyticService checks before sending to Firebase. It is set
            // after collection is enabled, and it is atomic because this code may run on a worker
            // thread.
            state->analyticInitSuccess = true;
        }
        if (push) {
            sdk::PushMessaging::SubscribeAsync(pushTopic);
            Development::Log("Firebase Messaging Initialized", 3);
        }
        // Queued before the fetch starts: the fetch answers on a worker of its own, and its
        // result must reach the main thread after the notice that registers the defaults.
        DoOnMainThread::QueueOnMainThread([] {
            if (onCheckFirebaseDependencyFinish->HasSubscribers()) onCheckFirebaseDependencyFinish->Raise(true);
        });
        if (remote) {
            // The settings are read, changed and written back, so the other fields keep their
            // current values.
            RemoteConfig::ConfigSettings settings = RemoteConfig::Settings();
            settings.isDeveloperMode = true;
            RemoteConfig::SetSettings(settings);
            StartFetch(expiry);
            Development::Log("RemoteConfig configured and ready!", 3);
        }
    });
}

// Fetches again with the expiry the field holds now, whereas Init uses the value copied when it
// was called.
void FirebaseManager::FetchRemoteDataData(bool isTest) { StartFetch(remoteConfigFetchTimeExpire); }

// Static and without captured state, so a fetch can finish after the behaviour has been destroyed.
// The expiry is in hours.
void FirebaseManager::StartFetch(double expiryHours) {
    Development::Log("RemoteConfig Fetching data...", 3);
    RemoteConfig::FetchAsync(expiryHours, [](RemoteConfig::TaskOutcome outcome) {
        // Starts as true and is cleared only when the task was neither cancelled nor faulted.
        bool error = true;
        if (outcome == RemoteConfig::TaskOutcome::Canceled) engine::Log::Info("RemoteConfig Fetch canceled.");
        else if (outcome == RemoteConfig::TaskOutcome::Faulted) engine::Log::Info("RemoteConfig Fetch encountered an error.");
        else error = false;
        // The flag is captured by value because this callback has returned by the time the queued
        // work runs.
        DoOnMainThread::QueueOnMainThread([error] { FinishFetch(error); });
    });
}

void FirebaseManager::DisplayAllKeys() {
    Development::Log("RemoteConfig Current Keys:", 3);
    for (const std::string& key : RemoteConfig::Keys()) Development::Log("Firebase Remotes Key:" + key, 3);
}

// Works on its own copy, so the caller's string is untouched: "song-start now" becomes
// "song_start_now". A second pass changes nothing, so normalising a name twice is harmless.
std::string FirebaseManager::ValidateFirebaseName(std::string name) {
    for (char& c : name)
        if (c == ' ') c = '_';
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

// Sends the name as it stands. Standard exceptions from the SDK are logged and go no further, so
// analytics cannot interrupt the caller.
void FirebaseManager::LogEvent(const std::string& eventName) {
    try {
        sdk::AnalyticsSdk::LogEvent(eventName);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Firebase LogEvent Exception:") + e.what());
    }
}

void FirebaseManager::LogEvent(const std::string& eventName, const std::vector<sdk::AnalyticsSdk::Parameter>& parameters) {
    try {
        sdk::AnalyticsSdk::LogEvent(eventName, parameters);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Firebase LogEvent Exception:") + e.what());
    }
}

// Normalises the event name and the keys, then converts the map into typed SDK parameters. Text
// values are not normalised.
void FirebaseManager::LogEvent(const std::string& eventName, const sdk::SdkValueMap& para) {
    std::string name = ValidateFirebaseName(eventName);
    // An event without parameters takes the overload that sends only a name.
    if (para.empty()) {
        LogEvent(name);
        return;
    }
    std::vector<sdk::AnalyticsSdk::Parameter> parameters;
    parameters.reserve(para.size());
    for (auto& [key, value] : para) {
        // Two keys that differ only in a space, dash or underscore, such as "a-b" and "a_b", end
        // up with the same parameter name.
        sdk::AnalyticsSdk::Parameter p{ValidateFirebaseName(key), std::string()};
        // Integers stay integers and floats are widened to double, so both arrive as numbers; any
        // other type is sent as text.
        if (auto* i = std::get_if<int64_t>(&value)) p.value = *i;
        else if (auto* f = std::get_if<float>(&value)) p.value = double(*f);
        else if (auto* d = std::get_if<double>(&value)) p.value = *d;
        else p.value = sdk::ToText(value);
        parameters.push_back(std::move(p));
    }
    LogEvent(name, parameters);
}

int32_t FirebaseManager::GetIntValueRemoteConfig(const std::string& name) {
    // The value is narrowed from a wider integer, so only numbers within the 32-bit range come
    // through unchanged.
    return static_cast<int32_t>(RemoteConfig::GetValue(name).LongValue());
}
float FirebaseManager::GetFloatValueRemoteConfig(const std::string& name) {
    // Narrowing to float keeps about seven significant digits.
    return static_cast<float>(RemoteConfig::GetValue(name).DoubleValue());
}
std::string FirebaseManager::GetStringValueRemoteConfig(const std::string& name) {
    return RemoteConfig::GetValue(name).StringValue();
}
bool FirebaseManager::GetBoolValueRemoteConfig(const std::string& name) { return RemoteConfig::GetValue(name).BooleanValue(); }

void FirebaseManager::OnMessageReceived(const std::string& sender, const sdk::PushMessaging::Message& message) {
    // The notification part is optional, so it is tested before its title and body are read; a
    // message may carry only data.
    if (message.notification) {
        engine::Log::Info("title: " + message.notification->title);
        engine::Log::Info("body: " + message.notification->body);
    }
    if (!sender.empty()) engine::Log::Info("from: " + sender);
    if (!message.link.empty()) engine::Log::Info("link: " + message.link);
    if (!message.data.empty()) {
        engine::Log::Info("data:");
        for (auto& [k, v] : message.data) engine::Log::Info("  " + k + ": " + v);
    }
}

void FirebaseManager::OnTokenReceived(const std::string& sender, const std::string& token) {
    engine::Log::Info("Firebase Received Registration Token: ");
}

}  // namespace Kestrova::Utils
