#include "engine/core/Log.h"
#include "engine/core/Context.h"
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

// The process's own output, which every context writes to: one standard error, one log file.
// Worker threads write here after the run that started them has ended, so it outlives them.
// The hooks, which belong to a run, are the current context's.
struct LogState {
    std::recursive_mutex mutex;
    FILE* file = nullptr;
    bool echo = true;
    std::thread::id mainThread = std::this_thread::get_id();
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
    // The first two frames are normally this function and Log::Write, so they are skipped. `names`
    // is null when the symbols cannot be allocated, which leaves the trace empty.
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
    bool onMain = false;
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
        onMain = std::this_thread::get_id() == s.mainThread;
    }
    if (!onMain) return;
    Context::LogHooks& h = Context::Current().log;
    std::vector<Hook> hooks;
    {
        std::lock_guard lock(h.mutex);
        if (h.inHook || h.hooks.empty()) return;
        for (auto& [id, hook] : h.hooks) hooks.push_back(hook);
        h.inHook = true;
    }
    std::string t(text), st(stackTrace);
    if (st.empty() && type != LogType::Log && type != LogType::Warning) st = CurrentStackTrace();
    for (auto& hook : hooks) hook(t, st, type);
    std::lock_guard lock(h.mutex);
    h.inHook = false;
}

int Log::AddHook(Hook hook) {
    Context::LogHooks& h = Context::Current().log;
    std::lock_guard lock(h.mutex);
    int id = h.nextHook++;
    h.hooks[id] = std::move(hook);
    return id;
}

void Log::RemoveHook(int id) {
    Context::LogHooks& h = Context::Current().log;
    std::lock_guard lock(h.mutex);
    h.hooks.erase(id);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // If the file cannot be opened, `file` stays null and messages go on without it.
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
