#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/MemoryPreferenceStore.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace engine {

namespace {
struct PrefsState {
    std::unique_ptr<PreferenceStore> store;
    std::string notKeptReason;
    PlayerPrefs::WriteListener listener;
};
PrefsState& State() { return Context::Current().Get<PrefsState>(); }
}  // namespace

std::unique_ptr<PreferenceStore>& PlayerPrefs::Slot() { return State().store; }

std::string PlayerPrefs::DefaultPath() { return Application::persistentDataPath() + "/prefs.sqlite"; }

PreferenceStore& PlayerPrefs::Store() {
    auto& slot = Slot();
    if (!slot) {
        auto sqlite = std::make_unique<SqlitePreferenceStore>(DefaultPath());
        if (sqlite->ok() && !sqlite->readOnly()) {
            slot = std::move(sqlite);
            Reason().clear();
        } else {
            // The game goes on, but the player is told once that nothing will be saved; what a
            // store that cannot be written holds is still there to play with.
            KeepInMemory(*sqlite, sqlite->error());
        }
    }
    return *slot;
}

void PlayerPrefs::Write(const std::string& key, const PreferenceStore::Value& value) {
    PreferenceStore& store = Store();
    if (store.Set(key, value)) {
        if (auto& hear = Listener()) hear(key, value);
        return;
    }
    // A write that did not reach the disk is not taken for one that did: from here on the game
    // plays from memory, this value included, and says so once.
    auto* sqlite = dynamic_cast<SqlitePreferenceStore*>(&store);
    KeepInMemory(store, sqlite ? sqlite->error() : "write of '" + key + "' failed");
    Slot()->Set(key, value);
    if (auto& hear = Listener()) hear(key, value);
}

void PlayerPrefs::KeepInMemory(const PreferenceStore& from, const std::string& why) {
    auto memory = std::make_unique<MemoryPreferenceStore>();
    for (auto& [key, value] : from.All()) memory->Set(key, value);
    Log::Error("progress will not be kept: " + why);
    Reason() = why.empty() ? "the preference store cannot be used" : why;
    Slot() = std::move(memory);
}

bool PlayerPrefs::IsKept() {
    Store();
    return Reason().empty();
}

const std::string& PlayerPrefs::NotKeptReason() {
    Store();
    return Reason();
}

std::string& PlayerPrefs::Reason() { return State().notKeptReason; }

PlayerPrefs::WriteListener& PlayerPrefs::Listener() { return State().listener; }

void PlayerPrefs::SetWriteListener(WriteListener listener) { Listener() = std::move(listener); }

void PlayerPrefs::Use(std::unique_ptr<PreferenceStore> store) {
    Slot() = std::move(store);
    Reason().clear();
}

}  // namespace engine
