#pragma once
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
    // Forgets both ids, replaced or made, so the next read makes the device id afresh; the ids
    // live for the process, and tests that replace them must not leak into the next test.
    static void Reset();

private:
    static inline std::optional<std::string> _deviceUniqueID;
    static inline std::optional<std::string> _networkUniqueID;
};

}  // namespace Kestrova::Utils
