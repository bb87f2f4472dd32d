/*
 * Serves per-name settings objects from one JSON document shared under a mutex. The first Section
 * call loads the file unless Set came earlier; Reset makes the next call load it again.
 */
#include "engine/sdk/SdkSettings.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace engine::sdk {

std::string SdkSettings::FilePath() { return Application::persistentDataPath() + "/sdk/settings.json"; }

nlohmann::json SdkSettings::Section(const std::string& name) {
    std::lock_guard guard(_mutex);
    if (!_read) {
        // Marked before the read, so a missing or malformed file is not tried again until Reset.
        _read = true;
        if (auto text = Assets::ReadFile(FilePath())) {
            // With exceptions off, bad JSON gives a discarded value, which fails the object test
            // below.
            auto parsed = nlohmann::json::parse(*text, nullptr, false);
            if (parsed.is_object()) _settings = std::move(parsed);
            else Log::Warning("SDK stand-ins: " + FilePath() + " is not a JSON object; ignored");
        }
    }
    auto it = _settings.find(name);
    return it != _settings.end() && it->is_object() ? *it : nlohmann::json::object();
}

void SdkSettings::Set(nlohmann::json settings) {
    std::lock_guard guard(_mutex);
    _settings = settings.is_object() ? std::move(settings) : nlohmann::json::object();
    _read = true;  // what a test sets wins over the file
}

void SdkSettings::Reset() {
    std::lock_guard guard(_mutex);
    _settings = nlohmann::json::object();
    _read = false;
}

} // namespace engine::sdk
