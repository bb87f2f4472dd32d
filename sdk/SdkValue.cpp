/*
 * Turns an SdkValue into text or JSON by letting std::visit pick the conversion for the
 * alternative it holds.
 */
#include "sdk/SdkValue.h"
#include <charconv>

namespace sdk {
namespace {
// std::to_chars without a precision gives the shortest digits that read back as the same value, so
// 0.1f becomes "0.1". It writes no terminating null, hence the end taken from r.ptr.
template <class F>
std::string Shortest(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

std::string ToText(const SdkValue& value) {
    struct {
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return Shortest(f); }
        std::string operator()(double d) const { return Shortest(d); }
        std::string operator()(const std::string& s) const { return s; }
    } text;
    return std::visit(text, value);
}

nlohmann::json ToJson(const SdkValue& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace sdk
