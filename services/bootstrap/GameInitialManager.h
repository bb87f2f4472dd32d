#pragma once
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "sdk/SdkValue.h"
#include "services/bootstrap/InitialSettingData.h"
#include "services/utils/SingletonMono.h"
#include <optional>
#include <string>

namespace Kestrova::Utils {

// Brings the service layer up in order: reads the build settings, starts the remote-
// configuration client at once and, a tenth of a second later, the ad manager, attribution and
// purchases. Registers the remote defaults when the client is ready and logs fetched values.
class GameInitialManager : public SingletonMono<GameInitialManager> {
public:
    engine::TextAsset settingJson;
    engine::Ref<engine::Entity> gmCommand;
    std::optional<InitialSettingData> initSettingData;
    bool errorConfig = false;

    void Fields(engine::FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    const InitialSettingData* InitSettingData() const { return initSettingData ? &*initSettingData : nullptr; }
    bool IsCanShowLog() const { return !initSettingData || initSettingData->enable_log_analytics; }
    void ShowLog(const std::string& text) const;
    void ShowGM(bool isShow);

    // The reading step: fills initSettingData, or sets errorConfig.
    void ReadSettings();
    void InitialService();
    void CheckFirebaseDependencyFinish(bool result);
    void OnRemoteConfigFetchComplete(bool result);
    // The local defaults of every remote key. The values that are other services' keys and
    // account ids come from the build settings (empty without them) rather than the code.
    sdk::SdkValueMap RemoteDefaults() const;

    // The live bootstrap, without creating one: for readers of its log switch.
    static GameInitialManager* Current();

private:
    engine::Routine InitialServiceAfterWait();
    int _dependencyHandler = 0, _fetchHandler = 0;
};

}  // namespace Kestrova::Utils
