/*
 * Start parses the settings text, starts the Firebase client and leaves a delayed routine to bring
 * up the other services. The outcome of the parse is shared through initSettingData and
 * errorConfig: the routine stops when errorConfig is set, while the Firebase side goes on and uses
 * empty strings for the missing settings. Two Firebase notifications, subscribed in OnEnable and
 * dropped in OnDisable, call back here to register the remote defaults and to log fetched values.
 */
#include "services/bootstrap/GameInitialManager.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "sdk/RemoteConfig.h"
#include "services/ads/AdHelper.h"
#include "services/analytics/AppsFlyerService.h"
#include "services/analytics/UserPropertiesTracker.h"
#include "services/bootstrap/FirebaseManager.h"
#include "services/purchase/IAPService.h"
#include "services/utils/Development.h"
#include "services/utils/DoOnMainThread.h"

namespace Kestrova::Utils {

void GameInitialManager::Fields(engine::FieldVisitor& f) {
    f.Type("GameInitialManager");
    f("settingJson", settingJson);
    f("gmCommand", gmCommand);
}

GameInitialManager* GameInitialManager::Current() {
    if (singleton) return singleton.Get();
    return engine::FindObjectOfType<GameInitialManager>();
}

void GameInitialManager::OnEnable() {
    // Both handlers capture a bare this, so they must not outlive the object; the ids kept here
    // are what lets OnDisable remove them.
    _dependencyHandler =
        FirebaseManager::onCheckFirebaseDependencyFinish->Add([this](bool r) { CheckFirebaseDependencyFinish(r); });
    _fetchHandler = FirebaseManager::onRemoteConfigFetchComplete->Add([this](bool r) { OnRemoteConfigFetchComplete(r); });
}

void GameInitialManager::OnDisable() {
    FirebaseManager::onCheckFirebaseDependencyFinish->Remove(_dependencyHandler);
    FirebaseManager::onRemoteConfigFetchComplete->Remove(_fetchHandler);
    _dependencyHandler = _fetchHandler = 0;
}

void GameInitialManager::ShowLog(const std::string& text) const {
    // With no settings loaded IsCanShowLog answers true, so the message about bad settings still
    // gets out.
    if (IsCanShowLog()) engine::Log::Warning("GameInitialManager->" + text);
}

void GameInitialManager::ShowGM(bool isShow) {
    if (gmCommand) gmCommand->SetActive(isShow);
}

// Afterwards either initSettingData holds a value or errorConfig is true, and
// InitialServiceAfterWait relies on this. A missing asset, an empty parse result and an exception
// all end in errorConfig.
void GameInitialManager::ReadSettings() {
    if (!settingJson) {
        errorConfig = true;
        return;
    }
    try {
        initSettingData = engine::JsonReader::FromJson<InitialSettingData>(settingJson.text, settingJson.name);
        if (!initSettingData) errorConfig = true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Kvo GameInitialManager Exception:") + e.what());
        // The assignment does not happen when FromJson throws, so an older value would otherwise
        // stay beside a set errorConfig.
        initSettingData.reset();
        errorConfig = true;
    }
}

void GameInitialManager::Start() {
    // Settings come first because CheckFirebaseDependencyFinish builds the remote defaults from
    // them once the client reports.
    ReadSettings();
    DoOnMainThread::Instance().Initial();
    if (FirebaseManager* client = FirebaseManager::instance()) client->Init();
    StartRoutine(InitialServiceAfterWait());
    if (gmCommand) gmCommand->SetActive(false);
}

engine::Routine GameInitialManager::InitialServiceAfterWait() {
    co_await engine::WaitForSeconds(0.1f);
    // This check guards InitialService, which dereferences initSettingData without testing it.
    if (errorConfig) {
        ShowLog("Kvo Cannot Initial any Service dueto Error setting Json, please drag BuildGame/BuildSetting.json to "
                "GameInitialManager->settingJson");
        co_return;
    }
    InitialService();
}

void GameInitialManager::InitialService() {
    const InitialSettingData& settings = *initSettingData;
    ShowLog("GameInitialManager:InitialService");
    // Set before the services start, so that the Development log lines that follow obey the
    // build's switch.
    Development::isActiveLog = settings.enable_log_analytics;
    Development::Log("==> firebase remote key ironsoucre ", 3);
    UserPropertiesTracker* tracker = UserPropertiesTracker::Instance();
    if (AdHelper* ads = AdHelper::Instance()) ads->Initialize(settings.ironsrc_android_key, tracker);
    if (AppsFlyerService* attribution = AppsFlyerService::Instance()) attribution->Init();
    // An absent list and an empty one both count as 0: lists of three, one and none are logged as
    // 3, 1 and 0.
    auto count = [](const std::optional<std::vector<std::string>>& list) { return list ? list->size() : size_t(0); };
    size_t consumable = count(settings.consumable_product_ids), nonConsumable = count(settings.nonconsumable_product_ids),
           subscription = count(settings.subcription_product_ids);
    // IAPService stores the callback and may run it long after this method returns. The Ref tests
    // false once the manager is gone, and the counts are copied so that the callback does not read
    // the settings.
    engine::Ref<GameInitialManager> self(this);
    IAPService::Instance().Init(
        settings.consumable_product_ids, settings.nonconsumable_product_ids, settings.subcription_product_ids,
        [self, consumable, nonConsumable, subscription](bool ok) {
            if (!self) return;
            self->ShowLog("InitIAPService:" + std::string(ok ? "True" : "False") + ", comsumable=" + std::to_string(consumable) +
                          ", non-comsumable=" + std::to_string(nonConsumable) + ", subcription=" + std::to_string(subscription));
        });
    ShowLog("Finish Initilal all third party services");
}

sdk::SdkValueMap GameInitialManager::RemoteDefaults() const {
    const InitialSettingData* s = InitSettingData();
    // Takes a pointer to a string member, so the null test for missing settings is written once
    // for all the fields below.
    auto setting = [s](std::string InitialSettingData::*field) { return s ? s->*field : std::string(); };
    return {
        {"kvo_test_value", std::string("default value")},
        {"default_max_games_between_interstitial_ads", int32_t(1)},
        {"delay_in_seconds_between_interstitial_ads", 2.0},
        {"variable_not_setup_in_remote_config", std::string("not setup variable")},
        {"ios_team_developer_id", setting(&InitialSettingData::ios_team_developer_id)},
        {"appsflyer_ios_itune_app_id", setting(&InitialSettingData::appsflyer_ios_itune_app_id)},
        {"appsflyer_dev_key", setting(&InitialSettingData::appsflyer_dev_key)},
        {"enable_log_analytics", true},
        {"enable_appsflyer", true},
        {"is_intertitial_reward_active", false},
        {"is_banner_active", true},
        {"ironsrc_ios_key", setting(&InitialSettingData::ironsrc_ios_key)},
        {"ironsrc_android_key", setting(&InitialSettingData::ironsrc_android_key)},
    };
}

void GameInitialManager::CheckFirebaseDependencyFinish(bool result) {
    if (!result) return;
    Development::Log("GameInitialManager->SetDefaultValueForRemoteConfig", 2);
    sdk::RemoteConfig::SetDefaults(RemoteDefaults());
}

// The values are read and logged whether or not the fetch succeeded; result only appears in the
// first log line.
void GameInitialManager::OnRemoteConfigFetchComplete(bool result) {
    Development::Log(std::string("GameInitialManager->OnRemoteConfigFetchComplete:") + (result ? "True" : "False"), 2);
    using sdk::RemoteConfig;
    std::string line = "Get Remote Config ==>" + RemoteConfig::GetValue("kvo_test_value").StringValue() + "," +
                       std::to_string(RemoteConfig::GetValue("default_max_games_between_interstitial_ads").LongValue()) + "," +
                       sdk::ToText(RemoteConfig::GetValue("delay_in_seconds_between_interstitial_ads").DoubleValue()) + "," +
                       RemoteConfig::GetValue("variable_not_setup_in_remote_config").StringValue() + "," +
                       RemoteConfig::GetValue("ios_team_developer_id").StringValue() + "," +
                       RemoteConfig::GetValue("appsflyer_ios_itune_app_id").StringValue();
    Development::Log(line, 3);
}

}  // namespace Kestrova::Utils
