#include "engine/storage/PlayerPrefs.h"
#include "engine/platform/Application.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace engine {

std::unique_ptr<PreferenceStore>& PlayerPrefs::Slot() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

std::string PlayerPrefs::DefaultPath() { return Application::persistentDataPath() + "/prefs.sqlite"; }

PreferenceStore& PlayerPrefs::Store() {
    auto& slot = Slot();
    if (!slot) {
        auto sqlite = std::make_unique<SqlitePreferenceStore>(DefaultPath());
        if (sqlite->ok()) slot = std::move(sqlite);
        else slot = std::make_unique<MemoryPreferenceStore>();  // the error is in the log
    }
    return *slot;
}

void PlayerPrefs::Use(std::unique_ptr<PreferenceStore> store) { Slot() = std::move(store); }

} // namespace engine
