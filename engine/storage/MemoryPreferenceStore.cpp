/*
 * Reads and writes a plain map: a missing key gives nullopt, and Set replaces any earlier value,
 * whatever its type.
 */
#include "engine/storage/MemoryPreferenceStore.h"

namespace engine {

std::optional<PreferenceStore::Value> MemoryPreferenceStore::Get(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second;
}

bool MemoryPreferenceStore::Set(const std::string& key, const Value& value) {
    _values[key] = value;
    return true;
}

}  // namespace engine
