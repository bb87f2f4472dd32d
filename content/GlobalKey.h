#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Kestrova::Content {

// The content password and key-derivation salt. They are a setting, not code: the text asset
// "streaming/ContentKey.json" ({"password": "...", "salt": "<16 hex digits>"}), so a build
// can ship other content keys without a rebuild.
class GlobalKey {
public:
    static constexpr const char* settingAsset = "streaming/ContentKey.json";

    // Empty when the setting is missing or malformed.
    static std::string GetMidiKey();
    // The 8-byte salt; empty when the setting is missing or malformed.
    static std::vector<uint8_t> GetMidiSalt();
};

}  // namespace Kestrova::Content
