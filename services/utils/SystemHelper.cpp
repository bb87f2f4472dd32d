/*
 * Holds two ids per context. The device id is built on first read and then kept; the network id
 * falls back to it until one is set.
 */
#include "services/utils/SystemHelper.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include <algorithm>
#include <cctype>
#include <exception>

namespace Kestrova::Utils {

const std::string& SystemHelper::deviceUniqueID() {
    if (!S()._deviceUniqueID) {
        try {
            std::string id = "ANR_" + engine::SystemInfo::deviceUniqueIdentifier();
            std::erase(id, '-');
            // tolower needs a non-negative value, so each character passes through unsigned char.
            std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            S()._deviceUniqueID = std::move(id);
        } catch (const std::exception& e) {
            // The fallback is kept as well, so later calls return it without asking the engine
            // again.
            S()._deviceUniqueID = "Default";
            engine::Log::Error(std::string("SG Can't not get DeviceID ") + e.what());
        }
    }
    return *S()._deviceUniqueID;
}

const std::string& SystemHelper::deviceNetworkUniqueID() {
    return S()._networkUniqueID ? *S()._networkUniqueID : deviceUniqueID();
}

void SystemHelper::SetNewDeviceId(const std::string& deviceId) {
    S()._deviceUniqueID = deviceId;
    engine::PlayerPrefs::SetString("DEVICE_ID_PREF", deviceId);
}

void SystemHelper::ChangeNetworkIdForTesting(const std::string& testDeviceId) { S()._networkUniqueID = testDeviceId; }

}  // namespace Kestrova::Utils
