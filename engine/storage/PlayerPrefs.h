#pragma once
#include "engine/storage/PreferenceStore.h"
#include <functional>
#include <memory>
#include <string>

namespace engine {

// The store the game reads and writes, one per context. Opened on the data folder's database on
// first use, unless a test or tool has put another store in place.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(const std::string& key, float defaultValue = 0) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(const std::string& key, int value) { Write(key, value); }
    static void SetFloat(const std::string& key, float value) { Write(key, value); }
    static void SetString(const std::string& key, const std::string& value) { Write(key, value); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().Delete(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    // Every write is already durable; kept for callers that ask.
    static void Save() {}

    static PreferenceStore& Store();
    // False when the data folder's store could not be opened for writing, or a write to it
    // failed, and the game runs on a store in memory with every value so far: progress will not
    // be kept (said once in the log, which a command shows or reports).
    static bool IsKept();
    // Why progress is not kept; empty while it is.
    static const std::string& NotKeptReason();
    static void Use(std::unique_ptr<PreferenceStore> store);
    // The database file in the data folder.
    static std::string DefaultPath();
    // Hears every write once it is stored, in order (a recording keeps what a session saved);
    // an empty one hears nothing.
    using WriteListener = std::function<void(const std::string& key, const PreferenceStore::Value& value)>;
    static void SetWriteListener(WriteListener listener);

private:
    static void Write(const std::string& key, const PreferenceStore::Value& value);
    // Goes on in memory with what `from` holds, saying once why.
    static void KeepInMemory(const PreferenceStore& from, const std::string& why);
    static std::unique_ptr<PreferenceStore>& Slot();
    static std::string& Reason();
    static WriteListener& Listener();
};

}  // namespace engine
