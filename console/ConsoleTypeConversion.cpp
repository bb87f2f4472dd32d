/*
 * Converts split command-line items into typed values, one parameter per call. ConvertToType picks
 * the route by the item's form: a text goes to ConvertText, a group offered to an array is
 * converted element by element through ConvertToType itself, and a group offered to another type
 * goes to a converter looked up by kind. A nested command is neither text nor group, so it matches
 * no type. Failure travels up as false, and results are built in locals first.
 */
#include "console/ConsoleTypeConversion.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace Quill::GMConsole {
namespace {

std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for a negative char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The whole trimmed text must be the number: `end == e` refuses "12x", from_chars reports
// 2147483648 as out of range, and an empty text fails too.
bool ParseInt(const std::string& raw, int32_t& out) {
    std::string s = Trimmed(raw);
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') {  // from_chars takes a minus only
        ++b;
        // Without the digit check, "+-5" would pass as -5 once the plus is skipped.
        if (b == e || !std::isdigit(static_cast<unsigned char>(*b))) return false;
    }
    auto [end, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && end == e;
}

bool ParseFloat(const std::string& raw, float& out) {
    std::string s = Trimmed(raw);
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') {
        ++b;
        // Refuses a lone "+" and "+-1.5", but leaves other starts to from_chars, so "+.5" still
        // gives 0.5.
        if (b == e || *b == '-') return false;
    }
    auto [end, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && end == e;
}

// Converters asked for a group offered to a parameter that is not an array.
using CustomConverter = bool (*)(const ConsoleItem& item, ConsoleValue& value);

bool ConvertVector2(const ConsoleItem& item, ConsoleValue& value) {
    const ConsoleItem::Group* g = item.group();
    if (!g) return false;
    const ConsoleItem::Group& group = *g;
    // Exactly two texts are needed: (1 2.5) gives the vector 1, 2.5, while a third item or a
    // nested group fails.
    if (group.size() != 2 || !group[0].text() || !group[1].text()) return false;
    float x, y;
    if (!ParseFloat(*group[0].text(), x) || !ParseFloat(*group[1].text(), y)) return false;
    value.value = glm::vec2(x, y);
    return true;
}

// Registered for booleans, yet only ever offered groups, which it refuses: boolean texts go
// through the standard conversion.
bool ConvertBoolean(const ConsoleItem& item, ConsoleValue& value) {
    if (!item.text()) return false;
    std::string t = Lower(*item.text());
    if (t == "1" || t == "yes" || t == "on" || t == "true") value.value = true;
    else if (t == "0" || t == "no" || t == "off" || t == "false") value.value = false;
    else return false;
    return true;
}

const std::map<ParamType::Kind, CustomConverter>& CustomConverters() {
    static const std::map<ParamType::Kind, CustomConverter> converters = {
        {ParamType::Kind::Vector2, &ConvertVector2},
        {ParamType::Kind::Boolean, &ConvertBoolean},
    };
    return converters;
}

}  // namespace

std::string ParamType::Name() const {
    switch (kind) {
    case Kind::Int32: return "Int32";
    case Kind::Single: return "Single";
    case Kind::Boolean: return "Boolean";
    case Kind::String: return "String";
    case Kind::Vector2: return "Vector2";
    // Nested arrays add a pair of brackets per level, so an array of Int32 arrays is "Int32[][]".
    case Kind::Array: return (element ? element->Name() : std::string("Object")) + "[]";
    }
    return "Object";
}

bool ConsoleTypeConversion::ConvertText(const std::string& text, const ParamType& type, ConsoleValue& value) {
    switch (type.kind) {
    case ParamType::Kind::Int32: {
        int32_t v;
        if (!ParseInt(text, v)) return false;
        value.value = v;
        return true;
    }
    case ParamType::Kind::Single: {
        float v;
        if (!ParseFloat(text, v)) return false;
        value.value = v;
        return true;
    }
    case ParamType::Kind::Boolean: {
        // Case and outer spaces are ignored, so " TRUE " is true, but "1" and "yes" are no match
        // here.
        std::string t = Lower(Trimmed(text));
        if (t != "true" && t != "false") return false;
        value.value = t == "true";
        return true;
    }
    // Kept untrimmed, so spaces inside a quoted text reach the operation.
    case ParamType::Kind::String: value.value = text; return true;
    case ParamType::Kind::Vector2:
    case ParamType::Kind::Array: return false;  // no text form
    }
    return false;
}

bool ConsoleTypeConversion::ConvertToType(const std::vector<ConsoleItem>& items, size_t& index, const ParamType& type,
                                          ConsoleValue& value) {
    if (index >= items.size()) return false;
    const ConsoleItem& item = items[index];
    ConsoleValue converted;
    if (const std::string* text = item.text()) {
        if (!ConvertText(*text, type, converted)) return false;
    } else if (const ConsoleItem::Group* group = item.group(); group && type.kind == ParamType::Kind::Array) {
        if (!type.element) return false;
        ConsoleValue::Array array;
        // ConvertToType advances i itself. An empty group gives an empty array, and one element
        // that fails refuses the whole group.
        for (size_t i = 0; i < group->size();) {
            ConsoleValue element;
            size_t before = i;
            // The `i == before` test guarantees progress; an element that used no item would
            // otherwise loop forever.
            if (!ConvertToType(*group, i, *type.element, element) || i == before) return false;
            array.push_back(std::move(element));
        }
        converted.value = std::move(array);
    } else {
        auto it = CustomConverters().find(type.kind);
        if (!group || it == CustomConverters().end() || !it->second(item, converted)) return false;
    }
    // Both outputs change only here, after every check, so a failure deep inside an array leaves
    // the caller's value and index untouched.
    value = std::move(converted);
    ++index;
    return true;
}

}  // namespace Quill::GMConsole
