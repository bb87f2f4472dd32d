#pragma once
#include "engine/core/Result.h"
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// The one way to read JSON that comes from outside the program: settings documents, remote
// configuration bodies, record lines of the data folder. Its errors name the source, line and
// column and never quote the text, because these documents hold keys; nesting is bounded so
// a hostile document cannot exhaust the stack of whatever walks the result.
class OutsideJson {
public:
    static constexpr int kMaxDepth = 64;

    // The document, or the reason ("SOURCE: not valid JSON at line 3, column 17").
    static Result<nlohmann::json> Parse(std::string_view text, const std::string& source);
    // A file read through OutsideFile with the given size limit, then parsed as above.
    static Result<nlohmann::json> ReadFile(const std::string& path, size_t maxBytes);

    // 1-based line and column of the byte at `offset`.
    static std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset);
};

}  // namespace engine
