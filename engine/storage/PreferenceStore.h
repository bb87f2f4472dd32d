#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// A typed key-value store. A read of a key holding another type gives the default.
class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    virtual ~PreferenceStore() = default;

    virtual std::optional<Value> Get(const std::string& key) const = 0;
    // Durable when it returns: the value survives the process being killed.
    virtual bool Set(const std::string& key, const Value& value) = 0;
    virtual bool Delete(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual std::vector<std::pair<std::string, Value>> All() const = 0;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const { return Get(key).has_value(); }
};

}  // namespace engine
