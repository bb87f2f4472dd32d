#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "services/utils/SystemHelper.h"
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

using Kestrova::Utils::SystemHelper;

namespace {
// The ids belong to the harness's run: each test starts from none.
struct SystemHelperTest : ::testing::Test {
    engine::testing::Harness h;
};
}  // namespace

TEST_F(SystemHelperTest, DeviceIdIsTheEngineIdPrefixedWithoutDashesInLowerCase) {
    // Builds the expected id by hand: an engine id of "AB-12" would give "anr_ab12".
    std::string expected = "anr_" + engine::SystemInfo::deviceUniqueIdentifier();
    std::erase(expected, '-');
    std::transform(expected.begin(), expected.end(), expected.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string& id = SystemHelper::deviceUniqueID();
    EXPECT_EQ(id, expected);
    EXPECT_EQ(id.rfind("anr_", 0), 0u);
    // The same address means that later calls return the cached string instead of building
    // another.
    EXPECT_EQ(&SystemHelper::deviceUniqueID(), &id);
    EXPECT_EQ(SystemHelper::deviceNetworkUniqueID(), id);
}

TEST_F(SystemHelperTest, ReplacedIdsAreKeptAndTheDeviceIdIsStored) {
    SystemHelper::SetNewDeviceId("device-from-server");
    EXPECT_EQ(SystemHelper::deviceUniqueID(), "device-from-server");
    EXPECT_EQ(engine::PlayerPrefs::GetString("DEVICE_ID_PREF"), "device-from-server");
    // The network id follows the device id until it is changed separately; after that the device
    // id stays as it was.
    EXPECT_EQ(SystemHelper::deviceNetworkUniqueID(), "device-from-server");
    SystemHelper::ChangeNetworkIdForTesting("test-device");
    EXPECT_EQ(SystemHelper::deviceNetworkUniqueID(), "test-device");
    EXPECT_EQ(SystemHelper::deviceUniqueID(), "device-from-server");
}
