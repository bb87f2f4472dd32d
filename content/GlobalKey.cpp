/*
 * Reads the content password and salt from the JSON key setting. Both getters load and parse the
 * asset anew on each call. Anything missing or of the wrong type becomes an empty result, which
 * the caller must check.
 */
#include "content/GlobalKey.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Assets.h"
#include <nlohmann/json.hpp>

namespace Kestrova::Content {

namespace {

// On failure this returns a null JSON value; find on it gives end(), so the getters need no
// separate check.
nlohmann::json ReadSetting() {
    auto text = engine::Assets::ReadText(GlobalKey::settingAsset);
    if (!text) return {};
    auto json = engine::OutsideJson::Parse(*text, GlobalKey::settingAsset);
    return json && json->is_object() ? *json : nlohmann::json{};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string GlobalKey::GetMidiKey() {
    auto setting = ReadSetting();
    auto it = setting.find("password");
    return it != setting.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<uint8_t> GlobalKey::GetMidiSalt() {
    auto setting = ReadSetting();
    auto it = setting.find("salt");
    if (it == setting.end() || !it->is_string()) return {};
    const std::string hex = it->get<std::string>();
    // Exactly 16 digits make 8 bytes, and the pairwise loop below never reads past the end.
    if (hex.size() != 16) return {};
    std::vector<uint8_t> salt;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return {};
        // "3f" gives 3 << 4 | 15 = 63.
        salt.push_back(static_cast<uint8_t>(hi << 4 | lo));
    }
    return salt;
}

}  // namespace Kestrova::Content
