#pragma once
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine::sdk {

// What one stand-in received: kept in memory for tests and appended as JSON lines to
// <data dir>/sdk/<name>.jsonl for people. Callers record that a key was given, never the key.
// Safe from any thread.
class SdkRecord {
public:
    explicit SdkRecord(std::string name) : _name(std::move(name)) {}

    void Add(nlohmann::json entry);
    std::vector<nlohmann::json> Entries() const;
    // Entries whose "call" member is `call`.
    std::vector<nlohmann::json> Calls(const std::string& call) const;
    void Clear();
    std::string FilePath() const;
    const std::string& name() const { return _name; }

private:
    std::string _name;
    mutable std::mutex _mutex;
    std::vector<nlohmann::json> _entries;
};

} // namespace engine::sdk
