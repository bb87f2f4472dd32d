#include "engine/storage/SqlitePreferenceStore.h"
#include "engine/core/Log.h"
#include "engine/storage/SyncedFolder.h"
#include <chrono>
#include <sqlite3.h>
#include <string_view>
#include <thread>

namespace engine {
namespace {
enum Kind { KindInt = 0, KindFloat = 1, KindString = 2 };
// The table's columns; SQLite keeps its definition as "CREATE TABLE prefs " followed by these.
constexpr const char* kColumns = "(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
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

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(const std::string& path) {
    auto fail = [&](const std::string& why) {
        _error = "cannot open the preference store " + path + ": " + why;
        Close();
        Log::Error(_error);
    };
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        fail(sqlite3_errmsg(_db));
        return;
    }
    // Writers of other processes wait for each other rather than fail.
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    int rc = Exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Exec("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = Exec((std::string("CREATE TABLE IF NOT EXISTS prefs ") + kColumns).c_str());
    if (rc == SQLITE_OK && sqlite3_db_readonly(_db, "main") == 1) {
        // SQLite opened the file for reading only, as it does with a file this user may not write.
        rc = SQLITE_READONLY;
        _error = "the file cannot be written";
    }
    if (rc == SQLITE_OK) rc = CheckIntact();
    if (rc == SQLITE_OK) rc = MigrateOldLayout(path);
    if (rc == SQLITE_OK) rc = Prepare();
    if (rc != SQLITE_OK) {
        if (!CannotWrite(rc)) {
            fail(_error);
            return;
        }
        // A store on a read-only mount or a full disk, or one this user may not write, still
        // holds the player's progress: it is read, and its writes are refused.
        const std::string why = _error;
        if (!OpenReadOnly(path)) {
            fail(why);
            return;
        }
        if (CheckIntact() != SQLITE_OK) {
            fail(_error);
            return;
        }
        _readOnly = true;
        _error = "the preference store " + path + " cannot be written (" + why + ")";
    }

    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(_db, "SELECT key, kind, value FROM prefs", -1, &all, nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(_db);
        sqlite3_finalize(all);
        fail(why);
        return;
    }
    int damaged = 0;
    int stepped = SQLITE_ROW;
    while (all && (stepped = sqlite3_step(all)) == SQLITE_ROW) {
        // A hand-edited or damaged file may hold a row without a key (the table of an old store
        // may lack the constraint); such rows are skipped.
        const unsigned char* k = sqlite3_column_text(all, 0);
        if (!k) {
            ++damaged;
            continue;
        }
        std::string key(reinterpret_cast<const char*>(k), size_t(sqlite3_column_bytes(all, 0)));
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
    if (stepped != SQLITE_DONE) {
        // A file damaged past its first pages: what was read is not the whole store.
        _cache.clear();
        fail(sqlite3_errstr(stepped));
        return;
    }
    if (damaged > 0)
        Log::Warning("preference store " + path + ": skipped " + std::to_string(damaged) + " damaged row" +
                     (damaged == 1 ? "" : "s") + " without a key");
}

// The errors of a store that can be read but not written: a read-only mount or file, a full
// disk, the journal's files that cannot be made beside it.
bool SqlitePreferenceStore::CannotWrite(int rc) {
    switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PERM: return true;
    default: return false;
    }
}

bool SqlitePreferenceStore::OpenReadOnly(const std::string& path) {
    // First as one more reader beside any writer; where even the journal's shared memory cannot
    // be made (a full disk), the file as it stands.
    for (const std::string& uri : {FileUri(path) + "?mode=ro", FileUri(path) + "?immutable=1"}) {
        Close();
        if (sqlite3_open_v2(uri.c_str(), &_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX, nullptr) ==
                SQLITE_OK &&
            sqlite3_exec(_db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
    }
    Close();
    return false;
}

int SqlitePreferenceStore::CheckIntact() {
    // A damaged file may still give rows, wrong ones, and refuse every write later: it is
    // refused whole, as one that does not open. The store is small, so the check costs little.
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check(1)", -1, &q, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(q);
    const unsigned char* answer = rc == SQLITE_ROW ? sqlite3_column_text(q, 0) : nullptr;
    std::string text = answer ? reinterpret_cast<const char*>(answer) : sqlite3_errmsg(_db);
    sqlite3_finalize(q);
    if (text == "ok") {
        // The check passes a schema entry of no known kind, or an index or trigger whose table
        // is missing: a kind or a name damaged in the file's schema. Moving such a store's
        // values to the current layout would leave the file unreadable (the entry outlives the
        // old table and clashes with the new one's), so it is refused here like any other damage.
        q = nullptr;
        rc = sqlite3_prepare_v2(_db,
                                "SELECT count(*) FROM sqlite_master AS o WHERE o.type NOT IN ('table', 'index', 'trigger', "
                                "'view') OR (o.type IN ('index', 'trigger') AND NOT EXISTS (SELECT 1 FROM sqlite_master AS t "
                                "WHERE t.type = 'table' AND t.name = o.tbl_name COLLATE NOCASE))",
                                -1, &q, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(q);
        const int orphans = rc == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
        sqlite3_finalize(q);
        if (orphans == 0) return SQLITE_OK;
        text = orphans > 0 ? "a schema entry of no known kind or of a table it does not have" : sqlite3_errmsg(_db);
        rc = SQLITE_ROW;
    }
    _error = "the file is damaged (" + text + ")";
    return rc == SQLITE_ROW ? SQLITE_CORRUPT : rc;
}

int SqlitePreferenceStore::Prepare() {
    for (auto [sql, statement] : {std::pair{"INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                                            &_upsert},
                                  std::pair{"DELETE FROM prefs WHERE key = ?1", &_delete}}) {
        int rc = sqlite3_prepare_v2(_db, sql, -1, statement, nullptr);
        if (rc != SQLITE_OK) {
            _error = sqlite3_errmsg(_db);
            return rc;
        }
    }
    return SQLITE_OK;
}

bool SqlitePreferenceStore::IsCurrentLayout() {
    // The table exactly as this store makes it, with no index or trigger of its own beside its
    // key's: then a key is unique, compared as it is read, and a write can only fail for want
    // of room. Any other table (an old one whose key may repeat, or one made by hand) is moved.
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(_db,
                       "SELECT count(*), max(CASE WHEN type = 'table' THEN sql END) FROM sqlite_master "
                       "WHERE tbl_name = 'prefs' COLLATE NOCASE",
                       -1, &q, nullptr);
    bool current = false;
    if (q && sqlite3_step(q) == SQLITE_ROW && sqlite3_column_int(q, 0) == 2) {
        const unsigned char* sql = sqlite3_column_text(q, 1);
        current = sql && reinterpret_cast<const char*>(sql) == std::string("CREATE TABLE prefs ") + kColumns;
    }
    sqlite3_finalize(q);
    return current;
}

int SqlitePreferenceStore::MigrateOldLayout(const std::string& path) {
    if (IsCurrentLayout()) return SQLITE_OK;
    // An old store's table lets a key appear more than once, and writes could not replace a
    // value. Its values move to the current layout in one transaction, the last row of a key
    // winning, as reading the old table gave; rows without a key have no value to keep. The
    // old table goes with its indexes and triggers.
    int rc = Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    if (IsCurrentLayout()) return Exec("COMMIT");  // another process moved them first
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(_db, "SELECT count(*) FROM prefs WHERE key IS NULL", -1, &count, nullptr);
    const int damaged = count && sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : 0;
    sqlite3_finalize(count);
    // Keys are grouped as the store reads them: as text, byte for byte, whatever the old
    // column's type or collation.
    const std::string steps[] = {
        "CREATE TEMP TABLE prefs_moved AS SELECT CAST(key AS TEXT) AS key, coalesce(kind, 0) AS kind, value FROM prefs "
        "WHERE rowid IN (SELECT max(rowid) FROM prefs WHERE key IS NOT NULL GROUP BY CAST(key AS TEXT) COLLATE BINARY)",
        "DROP TABLE prefs",
        std::string("CREATE TABLE prefs ") + kColumns,
        "INSERT INTO prefs(key, kind, value) SELECT key, kind, value FROM prefs_moved",
        "DROP TABLE prefs_moved",
        "COMMIT",
    };
    int moved = 0;
    for (const std::string& sql : steps) {
        rc = Exec(sql.c_str());
        if (rc != SQLITE_OK) {
            const std::string why = _error;
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_exec(_db, "DROP TABLE IF EXISTS temp.prefs_moved", nullptr, nullptr, nullptr);
            _error = "moving an old store's values to the current layout failed: " + why;
            return rc;
        }
        if (sql.starts_with("INSERT")) moved = sqlite3_changes(_db);
    }
    if (damaged > 0)
        Log::Warning("preference store " + path + ": skipped " + std::to_string(damaged) + " damaged row" +
                     (damaged == 1 ? "" : "s") + " without a key");
    Log::Info("preference store " + path + ": " + std::to_string(moved) + " values of an old layout moved to the current one");
    return SQLITE_OK;
}

void SqlitePreferenceStore::Close() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _upsert = _delete = nullptr;
    sqlite3_close(_db);
    _db = nullptr;
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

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
    if (_readOnly) return false;  // _error says why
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
        _error = std::string("write of '") + key + "' failed: " + sqlite3_errmsg(_db);
        Log::Error("preference store: " + _error);
        return false;
    }
    _cache[key] = value;
    SyncedFolder::Changed();
    return true;
}

bool SqlitePreferenceStore::Delete(const std::string& key) {
    if (!_db || _readOnly) return false;
    sqlite3_reset(_delete);
    sqlite3_bind_text(_delete, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_delete);
    sqlite3_reset(_delete);
    if (rc == SQLITE_DONE) SyncedFolder::Changed();
    return rc == SQLITE_DONE && _cache.erase(key) > 0;
}

void SqlitePreferenceStore::DeleteAll() {
    if (!_db || _readOnly) return;
    if (Exec("DELETE FROM prefs") == SQLITE_OK) {
        _cache.clear();
        SyncedFolder::Changed();
    } else Log::Error("preference store: " + _error);
}

}  // namespace engine
