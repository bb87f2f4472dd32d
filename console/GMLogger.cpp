/*
 * Turns log calls into finished text lines and hands them to the registered providers. The level
 * methods, the formatting templates and Exception all end in Write, which checks level and sender
 * filters, builds the line and then calls the providers. Settings, providers, named loggers and
 * the text builder sit in one Shared per engine context, behind one mutex, while the logger from
 * current() belongs to its thread. The mutex is not recursive, so code that holds it must not call
 * another function here that takes it.
 */
#include "console/GMLogger.h"
#include "engine/core/Clock.h"
#include "engine/core/Context.h"
#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <map>

namespace Quill::GMConsole {
namespace {

struct Shared {
    std::mutex mutex;  // guards the providers and the text builder
    std::vector<std::shared_ptr<ILogProvider>> providers;
    std::ostringstream builder;
    // Entries are added on demand and not erased here, so a reference from GetLogger stays valid
    // as long as this Shared lives.
    std::map<std::string, std::unique_ptr<GMLogger>> loggers;
    GMLogger::Settings settings;
};

// The current context's; the process's for what logs outside any run (static destructors).
Shared& State() { return engine::Context::Current().Get<Shared>(); }

bool LevelOn(const GMLogger::Settings& s, LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return s.debug;
    case LogLevel::Info: return s.info;
    case LogLevel::Warn: return s.warn;
    case LogLevel::Error: return s.error;
    case LogLevel::Fatal: return s.fatal;
    }
    return false;
}

bool Listed(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The file path as a stack line shows it: from "Assets/" on where it has one, with forward slashes.
std::string ShownPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    if (size_t at = path.find("Assets/"); at != std::string::npos) path = path.substr(at);
    return path;
}

// Pads with zeros on the left and never cuts: Pad(7, 2) gives "07", Pad(123, 2) gives "123".
std::string Pad(int value, int width) {
    std::string s = std::to_string(value);
    return s.size() < size_t(width) ? std::string(width - s.size(), '0') + s : s;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warn: return "WARN";
    case LogLevel::Error: return "ERROR";
    case LogLevel::Fatal: return "FATAL";
    }
    return "INFO";
}

GMLogger::Settings GMLogger::settings() {
    std::lock_guard lock(State().mutex);
    return State().settings;
}

void GMLogger::SetSettings(const Settings& settings) {
    std::lock_guard lock(State().mutex);
    State().settings = settings;
}

void GMLogger::AddProvider(std::shared_ptr<ILogProvider> provider) {
    std::lock_guard lock(State().mutex);
    State().providers.push_back(std::move(provider));
}

// Matches by pointer and drops every entry for that provider, even if it was added twice. A Write
// that has already copied the list can still deliver one more message to it.
void GMLogger::RemoveProvider(const std::shared_ptr<ILogProvider>& provider) {
    std::lock_guard lock(State().mutex);
    auto& list = State().providers;
    list.erase(std::remove(list.begin(), list.end(), provider), list.end());
}

void GMLogger::ClearProviders() {
    std::lock_guard lock(State().mutex);
    State().providers.clear();
}

GMLogger& GMLogger::GetLogger(const std::string& className) {
    std::lock_guard lock(State().mutex);
    auto& slot = State().loggers[className];
    if (!slot) slot = std::make_unique<GMLogger>(className);
    return *slot;
}

// The group stays empty here, which is what makes Write fall back to the calling function's name.
GMLogger& GMLogger::current() {
    thread_local GMLogger logger;
    return logger;
}

std::string GMLogger::ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Template arguments go first, since they may hold "::" themselves: "a::Box<b::Item>" becomes
    // "a::Box", then "Box".
    if (size_t angle = name.find('<'); angle != std::string::npos) name = name.substr(0, angle);
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

// Makes one pass and does not rescan inserted text, so braces inside an argument stay literal.
// With arguments a and b, "{1}-{0}-{2}" gives "b-a-{2}".
std::string GMLogger::Format(const std::string& format, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < format.size();) {
        if (format[i] == '{') {
            size_t close = format.find('}', i + 1);
            if (close != std::string::npos && close > i + 1 &&
                std::all_of(format.begin() + i + 1, format.begin() + close, [](char c) { return c >= '0' && c <= '9'; }) &&
                close - i - 1 < 9) {
                // At most eight digits get this far, so the conversion cannot overflow.
                size_t n = std::stoul(format.substr(i + 1, close - i - 1));
                if (n < args.size()) {
                    out += args[n];
                    i = close + 1;
                    continue;
                }
            }
        }
        // A brace that opens no usable placeholder is copied alone and the scan goes on right
        // after it, so "{{0}" still fills the inner "{0}".
        out += format[i++];
    }
    return out;
}

// Reads the format as runs of one repeated letter, whose length picks the padded or short form;
// other characters are copied. In local time, 14:07 on 5 March 2024 with "dd/MM/yy hh:mm" gives
// "05/03/24 02:07".
std::string GMLogger::FormatTime(const std::string& format, std::time_t time) {
    std::tm t{};
    localtime_r(&time, &t);
    std::string out;
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        // Midnight and noon both show as 12, and 13 becomes 1.
        int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
        switch (c) {
        case 'd': out += run >= 2 ? Pad(t.tm_mday, 2) : std::to_string(t.tm_mday); break;
        case 'M': out += run >= 2 ? Pad(t.tm_mon + 1, 2) : std::to_string(t.tm_mon + 1); break;
        case 'y':
            out += run >= 3 ? Pad(t.tm_year + 1900, 4) : run == 2 ? Pad(t.tm_year % 100, 2) : std::to_string(t.tm_year % 100);
            break;
        case 'H': out += run >= 2 ? Pad(t.tm_hour, 2) : std::to_string(t.tm_hour); break;
        case 'h': out += run >= 2 ? Pad(hour12, 2) : std::to_string(hour12); break;
        case 'm': out += run >= 2 ? Pad(t.tm_min, 2) : std::to_string(t.tm_min); break;
        case 's': out += run >= 2 ? Pad(t.tm_sec, 2) : std::to_string(t.tm_sec); break;
        case 't': out += run >= 2 ? (t.tm_hour < 12 ? "AM" : "PM") : (t.tm_hour < 12 ? "A" : "P"); break;
        default: out.append(run, c);
        }
        i += run;
    }
    return out;
}

void GMLogger::Write(LogLevel level, const LogCallSite& message, const std::string& sender,
                     const std::vector<std::string>& args) {
    Shared& s = State();
    std::string text, shownSender, callStack;
    std::vector<std::shared_ptr<ILogProvider>> providers;
    {
        std::lock_guard lock(s.mutex);
        const Settings& set = s.settings;
        // Leaves before any formatting when nobody would receive the message.
        if (!LevelOn(set, level) || s.providers.empty()) return;
        // Without a sender the message names its class: this logger's, or for the thread's
        // logger the operation that logged it.
        shownSender = !sender.empty() ? sender : !_group.empty() ? _group : std::string(message.function);
        if (!set.includeFilters.empty() && !Listed(set.includeFilters, shownSender)) return;
        if (Listed(set.excludeFilters, shownSender)) return;

        // The builder is reused between messages, so both its text and its error flags are reset
        // first.
        std::ostringstream& b = s.builder;
        b.str({});
        b.clear();
        // The order is fixed whatever the flags: "[Shop] INFO, 05/03/24 02:07 text" with all three
        // on.
        if (set.logFormat & LogFormat::Sender) b << "[" << shownSender << "] ";
        if (set.logFormat & LogFormat::Type) b << LogLevelName(level) << ", ";
        // The clock's date: a headless run's lines read the same every run.
        if (set.logFormat & LogFormat::DateTime)
            b << FormatTime(set.dateTimeFormat, std::time_t(engine::Clock::Current().wallTime())) << " ";
        // Without arguments the text goes out as written, so placeholders in a plain message are
        // left alone.
        b << (args.empty() ? message.text : Format(message.text, args));
        if (set.stackTrace) {
            std::string file = message.file ? ShownPath(message.file) : std::string();
            std::string stack =
                file.empty() ? "$" + _group + ":" + message.function
                             : "$@" + _group + ":" + message.function + " (at " + file + ":" + std::to_string(message.line) + ")";
            b << "\n" << stack;
            callStack = stack;
        }
        text = b.str();
        // The copy lets the providers run without the lock, so one may log or change the provider
        // list from inside Log, and its shared pointer keeps it alive until the call returns.
        providers = s.providers;
    }
    for (auto& p : providers) p->Log(level, shownSender, _group, text, {}, callStack);
}

// Passes the caller's file, line and function on explicitly, because the defaults of LogCallSite
// would record this function instead. The typeid of the reference gives the thrown object's real
// type, not std::exception.
void GMLogger::Exception(const LogCallSite& message, const std::exception& error) {
    // C++ errors carry no call stack of their own; the fourth part stays empty.
    Write(LogLevel::Error, LogCallSite("{0}\n{1}: {2}\n{3}", message.file, message.line, message.function), {},
          {message.text, ShortTypeName(typeid(error)), error.what(), ""});
}

}  // namespace Quill::GMConsole
