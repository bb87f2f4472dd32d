/*
 * Builds the typed reads on the virtual Get, falling back to the default for a missing key or
 * another type. Nothing is converted: after an int 3 is stored, GetFloat(key, 1.5f) gives 1.5.
 */
#include "engine/storage/PreferenceStore.h"

namespace engine {

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto v = Get(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto v = Get(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto v = Get(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : defaultValue;
}

}  // namespace engine
