#pragma once
#include "console/ILogProvider.h"
#include "console/LogCallSite.h"
#include "console/LogLevel.h"
#include <ctime>
#include <exception>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace Quill::GMConsole {

// A levelled logger. Each message gets a prefix (sender, level, time, as `logFormat` says) and
// goes to every registered ILogProvider; with no provider it goes nowhere.
class GMLogger {
public:
    // Shared by every logger.
    struct Settings {
        bool debug = true, info = true, warn = true, error = true, fatal = true;
        bool stackTrace = false;
        int logFormat = LogFormat::Sender | LogFormat::DateTime | LogFormat::Type;
        std::string dateTimeFormat = "dd/MM/yy hh:mm";
        // A non-empty include list passes only these senders; the exclude list drops senders.
        std::vector<std::string> includeFilters, excludeFilters;
    };
    // Copies, taken and stored under the logger's lock, since other threads may be logging.
    static Settings settings();
    static void SetSettings(const Settings& settings);

    static void AddProvider(std::shared_ptr<ILogProvider> provider);
    static void RemoveProvider(const std::shared_ptr<ILogProvider>& provider);
    static void ClearProviders();

    // The logger of one class: its messages name that class when they name no sender.
    static GMLogger& GetLogger(const std::string& className);
    template <class T>
    static GMLogger& GetLogger() {
        return GetLogger(ShortTypeName(typeid(T)));
    }
    // This thread's logger; its messages name the calling operation when they name no sender.
    static GMLogger& current();

    explicit GMLogger(std::string group = {}) : _group(std::move(group)) {}
    const std::string& group() const { return _group; }

    void Debug(const LogCallSite& message, const std::string& sender = {}) { Write(LogLevel::Debug, message, sender); }
    void Info(const LogCallSite& message, const std::string& sender = {}) { Write(LogLevel::Info, message, sender); }
    void Warn(const LogCallSite& message, const std::string& sender = {}) { Write(LogLevel::Warn, message, sender); }
    void Error(const LogCallSite& message, const std::string& sender = {}) { Write(LogLevel::Error, message, sender); }
    void Fatal(const LogCallSite& message, const std::string& sender = {}) { Write(LogLevel::Fatal, message, sender); }

    // "{0}", "{1}", ... in `format` stand for the arguments' text forms.
    template <class... A>
    void DebugFormat(const LogCallSite& format, const A&... args) {
        WriteFormat(LogLevel::Debug, format, args...);
    }
    template <class... A>
    void InfoFormat(const LogCallSite& format, const A&... args) {
        WriteFormat(LogLevel::Info, format, args...);
    }
    template <class... A>
    void WarnFormat(const LogCallSite& format, const A&... args) {
        WriteFormat(LogLevel::Warn, format, args...);
    }
    template <class... A>
    void ErrorFormat(const LogCallSite& format, const A&... args) {
        WriteFormat(LogLevel::Error, format, args...);
    }
    template <class... A>
    void FatalFormat(const LogCallSite& format, const A&... args) {
        WriteFormat(LogLevel::Fatal, format, args...);
    }

    // At the error level: the message, the error's type name, its message and its call stack.
    void Exception(const LogCallSite& message, const std::exception& error);

    // Fills "{0}", "{1}", ... with `args`; a placeholder without an argument stays as written.
    static std::string Format(const std::string& format, const std::vector<std::string>& args);
    // A time in a date format of "dd", "MM", "yy", "yyyy", "HH", "hh", "mm", "ss", "tt".
    static std::string FormatTime(const std::string& format, std::time_t time);
    static std::string ShortTypeName(const std::type_info& type);

    void Write(LogLevel level, const LogCallSite& message, const std::string& sender, const std::vector<std::string>& args = {});

private:
    template <class... A>
    void WriteFormat(LogLevel level, const LogCallSite& format, const A&... args) {
        std::vector<std::string> texts;
        (texts.push_back(TextOf(args)), ...);
        Write(level, format, {}, texts);
    }
    template <class T>
    static std::string TextOf(const T& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    std::string _group;
};

}  // namespace Quill::GMConsole
