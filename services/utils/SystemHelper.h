#pragma once
#include "engine/core/Context.h"
#include <optional>
#include <string>

namespace Kestrova::Utils {

// The ids the services send for this device: a stable device id and a network id that tests
// may replace.
class SystemHelper {
public:
    // "anr_" + the engine's device identifier without "-", lower case; made on first use.
    static const std::string& deviceUniqueID();
    // The device id unless replaced.
    static const std::string& deviceNetworkUniqueID();
    // Also stored under "DEVICE_ID_PREF".
    static void SetNewDeviceId(const std::string& deviceId);
    static void ChangeNetworkIdForTesting(const std::string& testDeviceId);

private:
    // The ids of the current context.
    struct State {
        std::optional<std::string> _deviceUniqueID;
        std::optional<std::string> _networkUniqueID;
    };
    static State& S() { return engine::Context::Current().Get<State>(); }
};

}  // namespace Kestrova::Utils
