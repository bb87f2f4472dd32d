#include "engine/net/OpenUrl.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/net/UrlForLog.h"
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace engine {

namespace {
// The program that opens addresses, for the current context (a test puts a stand-in in).
struct UrlOpener {
    std::string program = "xdg-open";
};
std::string& Opener() { return Context::Current().Get<UrlOpener>().program; }
}  // namespace

void SetUrlOpener(const std::string& program) { Opener() = program; }

bool OpenUrl(const std::string& url) {
    // A leading "-" would reach the opener as an option; control characters have no place in an address.
    bool bad = url.empty() || url.front() == '-';
    for (unsigned char c : url) bad = bad || c < 0x20 || c == 0x7f;
    if (bad) {
        Log::Warning("OpenUrl: refused the address '" + UrlForLog(url) + "'");
        return false;
    }
    std::string program = Opener();
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("OpenUrl: could not start " + program + " (" + std::strerror(rc) + ") to open " + UrlForLog(url));
        return false;
    }
    // The opener may outlive the call by long; reap it without waiting for it here.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
