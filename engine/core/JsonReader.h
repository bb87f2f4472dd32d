#pragma once
#include "engine/core/JsonFieldReader.h"
#include "engine/core/OutsideJson.h"
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

// Reads records (classes with Fields()) from JSON text: members fill fields by name, absent
// members keep the record's defaults, members of the wrong type are left alone.
class JsonReader {
public:
    // Throws std::runtime_error naming `source`, line and column (never the text) when the text
    // is not JSON; gives nothing when it holds no object.
    template <class T>
    static std::optional<T> FromJson(const std::string& text, const std::string& source = "JSON text") {
        auto parsed = OutsideJson::Parse(text, source);
        if (!parsed) throw std::runtime_error(parsed.error());
        const nlohmann::json& j = *parsed;
        if (!j.is_object()) return std::nullopt;
        T record{};
        Fill(j, record);
        return record;
    }
    template <class T>
    static void Fill(const nlohmann::json& object, T& record) {
        JsonFieldReader reader(object, false);
        record.Fields(reader);
    }
};

}  // namespace engine
