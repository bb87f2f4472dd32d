#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::recursive_mutex mutex;
    std::map<int, Log::Hook> hooks;
    int nextHook = 1;
    FILE* file = nullptr;
    bool echo = true;
    std::thread::id mainThread = std::this_thread::get_id();
    bool inHook = false;
};

LogState& State() {
    static LogState* state = new LogState();  // outlives static destructors that still log
    return *state;
}

// Raw frames of the caller, for the hooks of error messages; symbol names need -rdynamic.
std::string CurrentStackTrace() {
    void* frames[32];
    int n = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    for (int i = 2; names && i < n; ++i) out += std::string(names[i]) + "\n";
    std::free(names);
    return out;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Log::Write(LogType type, std::string_view text, std::string_view stackTrace) {
    LogState& s = State();
    std::vector<Hook> hooks;
    bool deliver = false;
    {
        // One message, one line: a line break or an escape in the text (a typed command, a name
        // from a file) can neither forge a line nor reach the terminal. The hooks get it whole.
        const std::string line = Printable(text);
        std::lock_guard lock(s.mutex);
        if (s.echo) std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), line.c_str());
        if (s.file) {
            std::fprintf(s.file, "[%s] %s\n", LogTypeName(type), line.c_str());
            std::fflush(s.file);
        }
        if (std::this_thread::get_id() == s.mainThread && !s.inHook && !s.hooks.empty()) {
            deliver = true;
            for (auto& [id, h] : s.hooks) hooks.push_back(h);
            s.inHook = true;
        }
    }
    if (!deliver) return;
    std::string t(text), st(stackTrace);
    if (st.empty() && type != LogType::Log && type != LogType::Warning) st = CurrentStackTrace();
    for (auto& h : hooks) h(t, st, type);
    std::lock_guard lock(s.mutex);
    s.inHook = false;
}

int Log::AddHook(Hook hook) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextHook++;
    s.hooks[id] = std::move(hook);
    return id;
}

void Log::RemoveHook(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.hooks.erase(id);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetEchoToStderr(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

void Log::SetMainThread() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
}

bool Log::OnMainThread() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return std::this_thread::get_id() == s.mainThread;
}

}  // namespace engine
