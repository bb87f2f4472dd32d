#include "engine/core/OutsideJson.h"
#include "engine/core/OutsideFile.h"
#include <optional>
#include <type_traits>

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

// Builds the document as nlohmann's own parse does, but a syntax error is noted rather than
// thrown: outside text is often broken (torn record lines, hand edits), and throwing and
// unwinding for each broken line was a large share of the time spent reading such a file.
class NonThrowingDomParser : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    explicit NonThrowingDomParser(nlohmann::json& root) : json_sax_dom_parser(root, false) {}

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        // A syntax error knows where it is; any other (a number out of range) does not.
        if constexpr (std::is_same_v<Exception, nlohmann::json::parse_error>) errorByte = ex.byte;
        else errorByte.reset();
        failed = true;
        return false;
    }

    bool failed = false;
    std::optional<size_t> errorByte;  // bytes read up to and including the offending one
};

}  // namespace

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
    nlohmann::json doc;
    NonThrowingDomParser parser(doc);
    nlohmann::json::sax_parse(text, &parser);
    if (!parser.failed) return doc;
    if (!parser.errorByte) return Failure{source + ": not valid JSON"};
    return Failure{At(source, text, *parser.errorByte > 0 ? *parser.errorByte - 1 : 0)};
}

Result<nlohmann::json> OutsideJson::ReadFile(const std::string& path, size_t maxBytes) {
    auto text = OutsideFile::Read(path, maxBytes);
    if (!text) return text.failure();
    return Parse(*text, path);
}

}  // namespace engine
