#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

// A parameter value as the SDKs receive it; the alternatives keep apart what the callers keep
// apart (a 32-bit from a 64-bit integer, a float from a double).
using SdkValue = std::variant<bool, int32_t, int64_t, float, double, std::string>;
// A parameter map in the caller's order.
using SdkValueMap = std::vector<std::pair<std::string, SdkValue>>;

// The value's text form: "True"/"False" for bools, the shortest round-trip digits for numbers.
std::string ToText(const SdkValue& value);
nlohmann::json ToJson(const SdkValue& value);

}  // namespace sdk
