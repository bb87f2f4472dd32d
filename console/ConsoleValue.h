#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Quill::GMConsole {

// The type of a command's parameter, named as declarations and help texts show it.
struct ParamType {
    enum class Kind { Int32, Single, Boolean, String, Vector2, Array };
    Kind kind = Kind::String;
    std::shared_ptr<const ParamType> element;  // for arrays

    static ParamType Of(Kind kind) { return {kind, nullptr}; }
    static ParamType ArrayOf(ParamType element) { return {Kind::Array, std::make_shared<const ParamType>(std::move(element))}; }
    // "Int32", "Single", "Boolean", "String", "Vector2", or the element's name and "[]".
    std::string Name() const;
};

// A converted parameter value, handed to the command's operation.
struct ConsoleValue {
    using Array = std::vector<ConsoleValue>;
    std::variant<int32_t, float, bool, std::string, glm::vec2, Array> value;
};

}  // namespace Quill::GMConsole
