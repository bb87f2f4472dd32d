/*
 * Screens asset names by their text alone, and reads asset files as JSON, accepting only an object
 * at the top.
 */
#include "engine/core/Load.h"
#include "engine/core/OutsideJson.h"

namespace engine {

Result<void> CheckAssetName(const std::string& name) {
    // Two dots are refused anywhere, so "a..b" fails as well as "../a".
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos)
        return Failure{"not a name inside the asset folder (empty, starting with '/' or holding '..')"};
    return {};
}

Result<nlohmann::json> ReadAssetJson(const std::string& path) {
    auto doc = OutsideJson::ReadFile(path, kMaxAssetBytes);
    if (doc && !doc->is_object()) return Failure{path + ": not a JSON object"};
    return doc;
}

}  // namespace engine
