#pragma once
#include "engine/storage/PreferenceStore.h"
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The preference store on disk. Each write is its own committed transaction in a WAL journal
// (synchronous=NORMAL): once Set returns, the value is in the OS's hands and survives the
// process being killed. Reads come from a copy in memory.
class SqlitePreferenceStore : public PreferenceStore {
public:
    // How long a write waits for another process's write before it fails.
    static constexpr int kBusyTimeoutMs = 10000;

    explicit SqlitePreferenceStore(const std::string& path);
    ~SqlitePreferenceStore() override;
    bool ok() const { return _db != nullptr; }
    // Opened on a file that cannot be written (this user may not, a read-only mount, a full
    // disk): reads work, writes fail.
    bool readOnly() const { return _readOnly; }
    // Why the store could not be opened or written, or why the last write failed.
    const std::string& error() const { return _error; }

    std::optional<Value> Get(const std::string& key) const override;
    bool Set(const std::string& key, const Value& value) override;
    bool Delete(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, Value>> All() const override { return {_cache.begin(), _cache.end()}; }

private:
    int Exec(const char* sql);  // an SQLite result code; _error says why on failure
    static bool CannotWrite(int rc);
    bool OpenReadOnly(const std::string& path);
    int CheckIntact();
    int Prepare();
    bool IsCurrentLayout();
    int MigrateOldLayout(const std::string& path);
    void Close();
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::map<std::string, Value> _cache;
    std::string _error;
    bool _readOnly = false;
};

}  // namespace engine
