#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

// The engine log. Safe to call from any thread; every line goes to standard error and, once a
// file is set, to the log file. Hooks only hear messages logged on the main thread.
class Log {
public:
    using Hook = std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

    static void Info(std::string_view text) { Write(LogType::Log, text); }
    static void Warning(std::string_view text) { Write(LogType::Warning, text); }
    static void Error(std::string_view text) { Write(LogType::Error, text); }
    static void Exception(std::string_view text) { Write(LogType::Exception, text); }
    static void Assert(std::string_view text) { Write(LogType::Assert, text); }
    static void Write(LogType type, std::string_view text, std::string_view stackTrace = {});

    // A hook of the current context: it hears that context's main-thread messages. Returns an
    // id for RemoveHook, in the same context.
    static int AddHook(Hook hook);
    static void RemoveHook(int id);

    // Appends to this file from now on; empty closes it.
    static void SetFile(const std::string& path);
    static void SetEchoToStderr(bool echo);
    // The thread whose messages reach the hooks; the thread that first logs, by default.
    static void SetMainThread();
    static bool OnMainThread();
};

}  // namespace engine
