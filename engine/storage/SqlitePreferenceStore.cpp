/*
 * Keeps preferences in an SQLite table with a full copy in memory. The constructor opens the
 * database, falls back to a read-only open if writing is refused, and loads the rows into the
 * cache. Reads use only the cache, so later changes by another process are not seen. Writes go to
 * the database first and reach the cache only on success, which keeps a refused write from looking
 * saved.
 */
#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/core/Log.h"
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace engine {
namespace {
// These numbers are stored in the kind column, so changing one would misread existing files.
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };
}

namespace {

// A path as an SQLite URI names it.
std::string FileUri(const std::string& path) {
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (char c : path) {
        auto u = static_cast<unsigned char>(c);
        // Characters with a meaning in a URI, control characters and non-ASCII bytes are
        // percent-encoded: '?' is 0x3F, so its halves 3 and 15 give "%3F". The unsigned copy keeps
        // the digit index within 0 to 15.
        if (c == '%' || c == '?' || c == '#' || u < 0x20 || u >= 0x7f) uri += std::string("%") + digits[u >> 4] + digits[u & 15];
        else uri += c;
    }
    return uri;
}

} // namespace

SqlitePreferenceStore::SqlitePreferenceStore(const std::string& path) {
    auto fail = [&](const std::string& why) {
        _error = "cannot open the preference store " + path + ": " + why;
        sqlite3_close(_db);
        // A null handle marks the store as unopened; Set and Delete check it and refuse.
        _db = nullptr;
        Log::Error(_error);
    };
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        // A failed open usually still leaves a handle, which carries the message and has to be
        // closed. The text is copied into a string before fail closes it.
        fail(sqlite3_errmsg(_db));
        return;
    }
    // Writers of other processes wait for each other rather than fail.
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    // With a write-ahead log and NORMAL syncing, a committed write survives the process being
    // killed, without a disk sync on each commit.
    int rc = Exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Exec("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK)
        rc = Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    // The low byte is the primary result code; extended codes add detail above it. For example,
    // 1544 & 0xff is 8, SQLITE_READONLY.
    if ((rc & 0xff) == SQLITE_READONLY) {
        // A store this user may not write is still read, its writes refused. Without write access
        // the journal cannot be shared, so the file is read as it stands.
        sqlite3_close(_db);
        _db = nullptr;
        if (sqlite3_open_v2((FileUri(path) + "?immutable=1").c_str(), &_db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
            fail(sqlite3_errmsg(_db));
            return;
        }
        _readOnly = true;
    } else if (rc != SQLITE_OK) {
        fail(_error);
        return;
    }
    if (!_readOnly) {
        // One statement both inserts and replaces, and the kind is updated with the value so that
        // a key can change type.
        sqlite3_prepare_v2(_db, "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, &_upsert, nullptr);
        sqlite3_prepare_v2(_db, "DELETE FROM prefs WHERE key = ?1", -1, &_delete, nullptr);
    }

    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) {
        // Copied before fail closes the connection that owns the message.
        std::string why = sqlite3_errmsg(_db);
        sqlite3_finalize(all);
        fail(why);
        return;
    }
    int damaged = 0;
    while (all && sqlite3_step(all) == SQLITE_ROW) {
        // A hand-edited or damaged file may hold a row without a key (the table of an old store
        // may lack the constraint); such rows are skipped.
        const unsigned char* k = sqlite3_column_text(all, 0);
        if (!k) {
            ++damaged;
            continue;
        }
        // The byte count is used instead of a terminator, so a key with an embedded zero byte
        // stays whole.
        std::string key(reinterpret_cast<const char*>(k), size_t(sqlite3_column_bytes(all, 0)));
        switch (sqlite3_column_int(all, 1)) {
        case KindInt: _cache[key] = sqlite3_column_int(all, 2); break;
        case KindFloat: _cache[key] = static_cast<float>(sqlite3_column_double(all, 2)); break;
        // Any unknown kind is read as text too; a NULL value becomes an empty string.
        default: {
            const unsigned char* t = sqlite3_column_text(all, 2);
            _cache[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(all, 2)));
        }
        }
    }
    sqlite3_finalize(all);
    if (damaged > 0)
        Log::Warning("preference store " + path + ": skipped " + std::to_string(damaged) + " damaged row" +
                     (damaged == 1 ? "" : "s") + " without a key");
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // Statements go before the connection, because sqlite3_close refuses to close while any are
    // outstanding. Finalizing null does nothing.
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    if (_db) sqlite3_close(_db);
}

int SqlitePreferenceStore::Exec(const char* sql) {
    // Switching a new file's journal mode takes a lock that the busy handler does not wait for;
    // another process opening the same new store at this moment is waited for here.
    using clock = std::chrono::steady_clock;
    // The deadline is fixed once, so all retries together share the one timeout.
    auto deadline = clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        char* msg = nullptr;
        int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &msg);
        if (rc == SQLITE_OK) return rc;
        bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        if (busy && clock::now() < deadline) {
            sqlite3_free(msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        _error = std::string(sql) + ": " + (msg ? msg : sqlite3_errstr(rc));
        sqlite3_free(msg);
        return rc;
    }
}

std::optional<PreferenceStore::Value> SqlitePreferenceStore::Get(const std::string& key) const {
    auto it = _cache.find(key);
    if (it == _cache.end()) return std::nullopt;
    return it->second;
}

bool SqlitePreferenceStore::Set(const std::string& key, const Value& value) {
    if (!_db) return false;
    if (_readOnly) {
        _error = "the preference store is read-only";
        return false;
    }
    // A statement that has been stepped must be reset before new values can be bound.
    sqlite3_reset(_upsert);
    sqlite3_bind_text(_upsert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (auto* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(_upsert, 2, KindInt);
        sqlite3_bind_int(_upsert, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(_upsert, 2, KindFloat);
        // Widening a float to double is exact, so the cast on loading gives back the same float.
        sqlite3_bind_double(_upsert, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(_upsert, 2, KindString);
        sqlite3_bind_text(_upsert, 3, s.data(), int(s.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(_upsert);
    sqlite3_reset(_upsert);
    if (rc != SQLITE_DONE) {
        _error = std::string("write of '") + key + "' failed: " + sqlite3_errmsg(_db);
        Log::Error("preference store: " + _error);
        return false;
    }
    _cache[key] = value;
    return true;
}

// True only when the key was in the cache and the database accepted the delete. An absent key
// gives false, and a failed delete leaves the cached value in place.
bool SqlitePreferenceStore::Delete(const std::string& key) {
    if (!_db || _readOnly) return false;
    sqlite3_reset(_delete);
    sqlite3_bind_text(_delete, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_delete);
    sqlite3_reset(_delete);
    return rc == SQLITE_DONE && _cache.erase(key) > 0;
}

void SqlitePreferenceStore::DeleteAll() {
    if (!_db || _readOnly) return;
    // The cache is emptied only after the table is, so on failure both still hold the values.
    if (Exec("DELETE FROM prefs") == SQLITE_OK) _cache.clear();
    else Log::Error("preference store: " + _error);
}

} // namespace engine
