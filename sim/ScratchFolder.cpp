/*
 * Makes a run's folder under the temporary folder, first sweeping out what ended processes left
 * there. The sweep reads the process id back out of the name Make builds, so the two must change
 * together.
 */
#include "sim/ScratchFolder.h"
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

engine::Result<fs::path> ScratchFolder::Make(const std::string& prefix) {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) return engine::Failure{"no temporary folder: " + ec.message()};
    RemoveLeftovers(prefix);
    // mkdtemp writes over the six X in place, so the string must be writable and holds the real
    // path afterwards.
    std::string name = (temp / (prefix + "-" + std::to_string(getpid()) + "-XXXXXX")).string();
    if (!mkdtemp(name.data())) return engine::Failure{"cannot make a folder in " + temp.string() + ": " + std::strerror(errno)};
    return fs::path(name);
}

void ScratchFolder::RemoveLeftovers(const std::string& prefix) {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) return;
    const std::string start = prefix + "-";
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(start, 0) != 0) continue;
        long pid = 0;
        const char* digits = name.data() + start.size();
        auto [after, failed] = std::from_chars(digits, name.data() + name.size(), pid);
        // With prefix "tennis-sim", "tennis-sim-412-Ab12Cd" gives 412; "tennis-sim-412" has no
        // dash after the digits and is skipped.
        if (failed != std::errc() || after == digits || *after != '-' || pid <= 0) continue;
        // Signal 0 only asks whether the process exists. EPERM means it does, under another user,
        // so ESRCH alone lets the removal go on.
        if (pid == getpid() || kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;  // still running
        struct stat st {};
        if (lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
        std::error_code removed;
        fs::remove_all(it->path(), removed);  // removes links inside, never what they point to
    }
}
