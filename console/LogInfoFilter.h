#pragma once
#include <cstdint>

namespace Quill::GMConsole {

// The console window's log filters, one list of entries each.
enum class LogInfoFilter : int32_t { VERBOSE = 0, INFO = 1, WARNING = 2, ERROR = 3, EXCEPTION = 4 };

inline constexpr int kLogInfoFilterCount = 5;

// "VERBOSE", "INFO", "WARNING", "ERROR", "EXCEPTION".
const char* LogInfoFilterName(LogInfoFilter filter);

}  // namespace Quill::GMConsole
