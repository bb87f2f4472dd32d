#pragma once
#include <string>

namespace Quill::GMConsole {

// A message and the place in the code that logged it, taken where the message is written:
// `logger.Info("text")` records the caller's file, line and operation.
struct LogCallSite {
    std::string text;
    const char* file;
    int line;
    const char* function;

    LogCallSite(const char* text_, const char* file_ = __builtin_FILE(), int line_ = __builtin_LINE(),
                const char* function_ = __builtin_FUNCTION())
        : text(text_), file(file_), line(line_), function(function_) {}
    LogCallSite(std::string text_, const char* file_ = __builtin_FILE(), int line_ = __builtin_LINE(),
                const char* function_ = __builtin_FUNCTION())
        : text(std::move(text_)), file(file_), line(line_), function(function_) {}
};

}  // namespace Quill::GMConsole
