/*
 * Implements the preference store interface over a map that lives only as long as the object.
 */
#pragma once
#include "engine/storage/PreferenceStore.h"
#include <map>

namespace engine {

// For unit tests: the same contract, nothing on disk.
class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<Value> Get(const std::string& key) const override;
    bool Set(const std::string& key, const Value& value) override;
    // False when the key was not there.
    bool Delete(const std::string& key) override { return _values.erase(key) > 0; }
    void DeleteAll() override { _values.clear(); }
    // A copy in key order, unaffected by later writes.
    std::vector<std::pair<std::string, Value>> All() const override { return {_values.begin(), _values.end()}; }

private:
    std::map<std::string, Value> _values;
};

}  // namespace engine
