// A preference store as found on disk. An input starting with SQLite's header is the file
// itself; any other input describes a table: its first line is the column list of the prefs
// table, each further line a row of tab-separated key, kind and value ("\N" for none), or an
// index ("INDEX cols", "UNIQUE cols"). Whatever the file, opening it either fails with a reason
// naming it, or reads every value the file holds (the last row of a repeated key); and a store
// opened for writing keeps each write (to a new key and to one it held) and every earlier
// value when opened again, unless a write to a damaged file is refused.
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/storage/SqlitePreferenceStore.h"
#include <map>
#include <sqlite3.h>
#include <sstream>
#include <vector>

using fuzz::Check;
using Value = engine::PreferenceStore::Value;

namespace {

std::string StorePath() { return fuzz::ScratchDir() + "/prefs.sqlite"; }

void RemoveStore() {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((StorePath() + suffix).c_str());
}

// One statement at most: prepare compiles the first and leaves the rest unread, so an input
// cannot attach or write other files.
void RunOne(sqlite3* db, const std::string& sql, const std::vector<std::string>& fields = {}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK || !st) return;
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        int n = int(i) + 1;
        char* end = nullptr;
        long long number = std::strtoll(f.c_str(), &end, 10);
        if (f == "\\N") sqlite3_bind_null(st, n);
        else if (!f.empty() && *end == '\0') sqlite3_bind_int64(st, n, number);
        else if (f.size() > 1 && f[0] == '~') sqlite3_bind_double(st, n, std::strtod(f.c_str() + 1, nullptr));
        else if (f.size() > 1 && f[0] == '#') sqlite3_bind_blob(st, n, f.data() + 1, int(f.size() - 1), SQLITE_TRANSIENT);
        else sqlite3_bind_text(st, n, f.data(), int(f.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(st);
    sqlite3_finalize(st);
}

void MakeTable(std::string_view text) {
    sqlite3* db = nullptr;
    if (sqlite3_open(StorePath().c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    std::istringstream in{std::string(text)};
    std::string line;
    std::getline(in, line);
    RunOne(db, "CREATE TABLE prefs (" + line + ")");
    int index = 0;
    while (std::getline(in, line)) {
        if (line.rfind("INDEX ", 0) == 0 || line.rfind("UNIQUE ", 0) == 0) {
            bool unique = line[0] == 'U';
            RunOne(db, std::string(unique ? "CREATE UNIQUE INDEX" : "CREATE INDEX") + " i" + std::to_string(index++) +
                           " ON prefs(" + line.substr(unique ? 7 : 6) + ")");
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string f; fields.size() < 3 && std::getline(row, f, '\t');) fields.push_back(f);
        fields.resize(3, "\\N");
        RunOne(db, "INSERT INTO prefs VALUES (?1, ?2, ?3)", fields);
    }
    sqlite3_close(db);
}

// What the file holds, read straight: each row with a key in table order, the last of a key
// winning, by the kind the row gives. Nothing when the table cannot be read.
std::optional<std::map<std::string, Value>> ReadStraight() {
    sqlite3* db = nullptr;
    std::string uri = "file:" + StorePath() + "?immutable=1";
    std::optional<std::map<std::string, Value>> values;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs ORDER BY rowid", -1, &st, nullptr) == SQLITE_OK) {
            values.emplace();
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const unsigned char* k = sqlite3_column_text(st, 0);
                if (!k) continue;
                std::string key(reinterpret_cast<const char*>(k), size_t(sqlite3_column_bytes(st, 0)));
                switch (sqlite3_column_int(st, 1)) {
                case 0: (*values)[key] = sqlite3_column_int(st, 2); break;
                case 1: (*values)[key] = float(sqlite3_column_double(st, 2)); break;
                default: {
                    const unsigned char* t = sqlite3_column_text(st, 2);
                    (*values)[key] = std::string(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(st, 2)));
                }
                }
            }
            if (rc != SQLITE_DONE) values.reset();
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return values;
}

bool Same(const Value& a, const Value& b) {
    // NaN is the one float unequal to itself; its bits may differ too, it stays NaN.
    if (auto* x = std::get_if<float>(&a))
        if (auto* y = std::get_if<float>(&b)) return *x == *y || (*x != *x && *y != *y);
    return a == b;
}

bool Same(const std::map<std::string, Value>& a, const std::vector<std::pair<std::string, Value>>& b) {
    if (a.size() != b.size()) return false;
    for (auto& [key, value] : b) {
        auto it = a.find(key);
        if (it == a.end() || !Same(it->second, value)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RemoveStore();
    const std::string_view input = fuzz::Text(data, size);
    if (input.starts_with(std::string_view("SQLite format 3\0", 16))) fuzz::WriteFile(StorePath(), input);
    else MakeTable(input);
    const auto straight = ReadStraight();

    std::vector<std::pair<std::string, Value>> first;
    {
        engine::SqlitePreferenceStore store(StorePath());
        if (!store.ok()) {
            Check(store.error().find(StorePath()) != std::string::npos);
            Check(!store.Set("k", 1));
            RemoveStore();
            return 0;
        }
        first = store.All();
        // Read as the file holds them, whether it was moved to the current layout or not.
        if (straight) Check(Same(*straight, first));
        if (store.readOnly()) {
            Check(!store.Set("k", 1));
            RemoveStore();
            return 0;
        }
        // A file damaged where no check looks (its page map, say) may still refuse a write: the
        // write says so and is never taken for kept, and nothing more is asked of that file.
        if (!store.Set("fuzz written", std::string("\x01value"))) {
            RemoveStore();
            return 0;
        }
        Check(store.GetString("fuzz written") == "\x01value");
        // A key that was there already takes the new value.
        if (!first.empty()) {
            Check(store.Set(first.front().first, -7));
            first.front().second = -7;
        }
    }
    engine::SqlitePreferenceStore again(StorePath());
    Check(again.ok() && !again.readOnly());
    auto second = again.All();
    std::map<std::string, Value> expected(first.begin(), first.end());
    expected["fuzz written"] = std::string("\x01value");
    Check(Same(expected, second));
    RemoveStore();
    return 0;
}
