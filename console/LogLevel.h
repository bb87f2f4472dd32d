#pragma once

namespace Quill::GMConsole {

// GMLogger's levels, lowest first.
enum class LogLevel { Debug, Info, Warn, Error, Fatal };

// "DEBUG", "INFO", "WARN", "ERROR", "FATAL".
const char* LogLevelName(LogLevel level);

// Parts of GMLogger's prefix, as flags.
struct LogFormat {
    static constexpr int Sender = 1, DateTime = 2, Type = 4;
};

}  // namespace Quill::GMConsole
