#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/core/Log.h"
#include <sqlite3.h>

namespace engine {
namespace {
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };
}

SqlitePreferenceStore::SqlitePreferenceStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        _error = std::string("cannot open the preference store ") + path + ": " + sqlite3_errmsg(_db);
        sqlite3_close(_db);
        _db = nullptr;
        Log::Error(_error);
        return;
    }
    sqlite3_busy_timeout(_db, 2000);
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")) {
        sqlite3_close(_db);
        _db = nullptr;
        return;
    }
    sqlite3_prepare_v2(_db, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &_upsert, nullptr);
    sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr);

    sqlite3_stmt* all = nullptr;
    sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr);
    while (all && sqlite3_step(all) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        switch (sqlite3_column_int(all, 1)) {
        case KindInt: _cache[key] = sqlite3_column_int(all, 2); break;
        case KindFloat: _cache[key] = static_cast<float>(sqlite3_column_double(all, 2)); break;
        default: {
            const unsigned char* t = sqlite3_column_text(all, 2);
            _cache[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(all, 2)));
        }
        }
    }
    sqlite3_finalize(all);
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    if (_db) sqlite3_close(_db);
}

bool SqlitePreferenceStore::Exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    _error = std::string("preference store: ") + sql + ": " + (msg ? msg : "error");
    sqlite3_free(msg);
    Log::Error(_error);
    return false;
}

std::optional<PreferenceStore::Value> SqlitePreferenceStore::Get(const std::string& key) const {
    auto it = _cache.find(key);
    if (it == _cache.end()) return std::nullopt;
    return it->second;
}

bool SqlitePreferenceStore::Set(const std::string& key, const Value& value) {
    if (!_db) return false;
    sqlite3_reset(_upsert);
    sqlite3_bind_text(_upsert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(_upsert, 2, KindInt);
        sqlite3_bind_int(_upsert, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(_upsert, 2, KindFloat);
        sqlite3_bind_double(_upsert, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(_upsert, 2, KindString);
        sqlite3_bind_text(_upsert, 3, s.data(), int(s.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(_upsert);
    sqlite3_reset(_upsert);
    if (rc != SQLITE_DONE) {
        Log::Error(std::string("preference store: write of '") + key + "' failed: " + sqlite3_errmsg(_db));
        return false;
    }
    _cache[key] = value;
    return true;
}

bool SqlitePreferenceStore::Delete(const std::string& key) {
    if (!_db) return false;
    sqlite3_reset(_delete);
    sqlite3_bind_text(_delete, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_delete);
    sqlite3_reset(_delete);
    return rc == SQLITE_DONE && _cache.erase(key) > 0;
}

void SqlitePreferenceStore::DeleteAll() {
    if (_db && Exec("DELETE FROM prefs")) _cache.clear();
}

} // namespace engine
