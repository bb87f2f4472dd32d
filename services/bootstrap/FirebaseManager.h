#pragma once
#include "sdk/AnalyticsSdk.h"
#include "sdk/PushMessaging.h"
#include "sdk/SdkValue.h"
#include "engine/core/ContextValue.h"
#include "services/utils/Notification.h"
#include "services/utils/SingletonMono.h"
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Kestrova::Utils {

// The client of the vendor's analytics, push and remote-configuration services: checks the
// vendor's dependencies, switches on the modules the scene selects, fetches remote values and
// writes analytics events. Its SDK continuations may run on worker threads; whatever raises a
// notification is posted to the main thread.
class FirebaseManager : public SingletonMono<FirebaseManager> {
    struct Notifications {
        Notification<bool> onCheckFirebaseDependencyFinish;
        Notification<bool> onRemoteConfigFetchComplete;
    };

public:
    bool enableFirebaseCloudMessage = false;
    bool enableFirebaseRemoteConfig = false;
    bool enableFirebaseAnalytic = false;
    float remoteConfigFetchTimeExpire = 0;  // hours

    // Raised on the main thread: once the modules are switched on (true), and when a fetch has
    // finished (true unless the fetch task was cancelled or failed). The current context's;
    // reached with ->.
    static inline engine::ContextValue<Notifications, Notification<bool>, &Notifications::onCheckFirebaseDependencyFinish>
        onCheckFirebaseDependencyFinish;
    static inline engine::ContextValue<Notifications, Notification<bool>, &Notifications::onRemoteConfigFetchComplete>
        onRemoteConfigFetchComplete;

    std::string topic = "TestTopic";

    void Fields(engine::FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init();
    bool IsFirebaseAnalyticInitSuccess() const { return _state->analyticInitSuccess.load(); }
    int dependencyStatus() const { return _state->dependencyStatus.load(); }

    static void LogEvent(const std::string& eventName);
    static void LogEvent(const std::string& eventName, const std::vector<sdk::AnalyticsSdk::Parameter>& parameters);
    static void LogEvent(const std::string& eventName, const sdk::SdkValueMap& para);

    static int32_t GetIntValueRemoteConfig(const std::string& name);
    static float GetFloatValueRemoteConfig(const std::string& name);
    static std::string GetStringValueRemoteConfig(const std::string& name);
    static bool GetBoolValueRemoteConfig(const std::string& name);

    void FetchRemoteDataData(bool isTest);
    static void DisplayAllKeys();
    void InitFirebaseProperties() {}

    // Spaces, then dashes, become underscores; nothing else changes.
    static std::string ValidateFirebaseName(std::string name);

    // Push handlers; they run on the push service's thread and only write log lines.
    static void OnMessageReceived(const std::string& sender, const sdk::PushMessaging::Message& message);
    static void OnTokenReceived(const std::string& sender, const std::string& token);

private:
    // What the worker-thread continuations share with the behaviour; they keep it alive, so a
    // late continuation never touches a destroyed behaviour.
    struct SharedState {
        std::atomic<bool> analyticInitSuccess{false};
        std::atomic<int> dependencyStatus{7};
    };
    static void StartFetch(double expiryHours);
    void RemovePushHandlers();

    std::shared_ptr<SharedState> _state = std::make_shared<SharedState>();
    int _messageHandler = 0, _tokenHandler = 0;
};

}  // namespace Kestrova::Utils
