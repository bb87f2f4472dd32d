/*
 * Routes the game's preference calls to one store, opened when first needed. A writable database
 * is used directly; otherwise its readable contents are copied into a memory store, and the kept
 * flag turns false. Use replaces the store and sets the flag back to true.
 */
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Log.h"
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
        if (sqlite->ok() && !sqlite->readOnly()) {
            slot = std::move(sqlite);
            Kept() = true;
        } else {
            // The game goes on, but the player is told once that nothing will be saved; what a
            // read-only file holds is still there to play with.
            auto memory = std::make_unique<MemoryPreferenceStore>();
            // Copies the values already loaded, so the player starts from existing progress even
            // though changes end with the process.
            for (auto& [key, value] : sqlite->All()) memory->Set(key, value);
            Log::Error("progress will not be kept: " +
                       (sqlite->ok() ? "the preference store " + DefaultPath() + " is read-only" : sqlite->error()));
            slot = std::move(memory);
            Kept() = false;
        }
    }
    return *slot;
}

bool PlayerPrefs::IsKept() {
    // Opens the store first, since the flag starts as true and is only settled by opening.
    Store();
    return Kept();
}

bool& PlayerPrefs::Kept() {
    static bool kept = true;
    return kept;
}

void PlayerPrefs::Use(std::unique_ptr<PreferenceStore> store) {
    Slot() = std::move(store);
    Kept() = true;
}

} // namespace engine
