/*
 * Loads the settings file on the first call of Section and then answers from memory, under one
 * mutex. Set replaces the loaded settings, and Reset makes the next Section read the file again.
 */
#include "sdk/SdkSettings.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include <filesystem>

namespace sdk {

std::string SdkSettings::FilePath() { return engine::Application::persistentDataPath() + "/sdk/settings.json"; }

nlohmann::json SdkSettings::Section(const std::string& name) {
    std::lock_guard guard(S()._mutex);
    if (!S()._read) {
        // Set before the attempt, so a missing or malformed file is tried, and warned about, once
        // rather than at each call.
        S()._read = true;
        std::error_code ec;
        if (std::filesystem::exists(FilePath(), ec)) {
            auto parsed = engine::OutsideJson::ReadFile(FilePath(), engine::OutsideFile::kMaxSettingsBytes);
            if (parsed && parsed->is_object()) S()._settings = std::move(*parsed);
            else
                engine::Log::Warning("SDK stand-ins: " + (parsed ? FilePath() + ": not a JSON object" : parsed.error()) +
                                     "; ignored");
        }
    }
    auto it = S()._settings.find(name);
    // Returned as a copy, which the caller can use after the lock is gone. A member that is not an
    // object counts as absent.
    return it != S()._settings.end() && it->is_object() ? *it : nlohmann::json::object();
}

void SdkSettings::Set(nlohmann::json settings) {
    std::lock_guard guard(S()._mutex);
    // Keeps _settings an object whatever is passed in, as the lookup in Section expects.
    S()._settings = settings.is_object() ? std::move(settings) : nlohmann::json::object();
    S()._read = true;  // what a test sets wins over the file
}

void SdkSettings::Reset() {
    std::lock_guard guard(S()._mutex);
    S()._settings = nlohmann::json::object();
    S()._read = false;
}

}  // namespace sdk
