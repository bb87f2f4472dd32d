#include "engine/core/OutsideJson.h"
#include "engine/core/OutsideFile.h"

namespace engine {
namespace {

std::string At(const std::string& source, std::string_view text, size_t offset) {
    auto [line, column] = OutsideJson::LineAndColumn(text, offset);
    return source + ": not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens one level too many, or npos. Strings are skipped
// with their escapes, so brackets inside them do not count.
size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > OutsideJson::kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::pair<size_t, size_t> OutsideJson::LineAndColumn(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') ++line, column = 1;
        else ++column;
    }
    return {line, column};
}

Result<nlohmann::json> OutsideJson::Parse(std::string_view text, const std::string& source) {
    if (size_t deep = TooDeepAt(text); deep != std::string_view::npos) {
        auto [line, column] = LineAndColumn(text, deep);
        return Failure{source + ": JSON nested deeper than " + std::to_string(kMaxDepth) + " levels at line " +
                       std::to_string(line) + ", column " + std::to_string(column)};
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts the bytes read up to and including the offending one.
        return Failure{At(source, text, e.byte > 0 ? e.byte - 1 : 0)};
    } catch (const nlohmann::json::exception&) {
        return Failure{source + ": not valid JSON"};
    }
}

Result<nlohmann::json> OutsideJson::ReadFile(const std::string& path, size_t maxBytes) {
    auto text = OutsideFile::Read(path, maxBytes);
    if (!text) return Failure{text.error()};
    return Parse(*text, path);
}

} // namespace engine
