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
    explicit SqlitePreferenceStore(const std::string& path);
    ~SqlitePreferenceStore() override;
    bool ok() const { return _db != nullptr; }
    const std::string& error() const { return _error; }

    std::optional<Value> Get(const std::string& key) const override;
    bool Set(const std::string& key, const Value& value) override;
    bool Delete(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, Value>> All() const override { return {_cache.begin(), _cache.end()}; }

private:
    bool Exec(const char* sql);
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    std::map<std::string, Value> _cache;
    std::string _error;
};

} // namespace engine
