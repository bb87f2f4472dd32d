/*
 * Plays a plan of careers in worker processes, several at a time. Plan numbers and seeds the
 * careers; Run starts a worker for each, with a folder of its own that receives its report and
 * error output, and turns each ended worker into an outcome. The career's index ties everything
 * together: its place in the plan and the outcomes, its folder and its seed. The calling thread
 * does all the starting, waiting and reading, and `stop` is looked at between waits.
 */
#include "sim/CareerRunner.h"
#include "engine/core/OutsideFile.h"
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string Number(double v) {
    std::ostringstream out;
    // 17 significant digits identify a double exactly, so the text loses nothing of the planned
    // skill.
    out.precision(17);
    out << v;
    return out.str();
}

std::string Describe(int status) {
    if (WIFSIGNALED(status))
        return std::string("crashed (signal ") + std::to_string(WTERMSIG(status)) + ", " + strsignal(WTERMSIG(status)) + ")";
    return "exited " + std::to_string(WEXITSTATUS(status));
}

// The last line of a worker's standard error, its own explanation when it failed.
std::string LastLine(const std::filesystem::path& file) {
    // A file that cannot be opened yields no lines, and so an empty explanation.
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

}  // namespace

engine::Result<nlohmann::ordered_json> CareerRunner::ReadReport(const std::string& text) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line turns into a failure.
    auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return engine::Failure{"not a JSON object"};
    return doc;
}

uint64_t CareerRunner::CareerSeed(uint64_t runSeed, int index) {
    // splitmix64 of the pair: neighbouring careers get unrelated streams.
    uint64_t z = runSeed * 0x9E3779B97F4A7C15ull + uint64_t(index) + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z & 0x7FFFFFFFFFFFFFFFull;  // also fits a signed 64-bit option
}

std::vector<CareerRunner::Career> CareerRunner::Plan() const {
    std::vector<Career> plan;
    for (double skill : _options.skills)
        for (int level : _options.levels)
            for (int c = 0; c < _options.careersPerGroup; ++c) {
                // The index is the position in the plan. With 3 levels and 10 careers per group,
                // skill 1, level 2, career 4 (all from 0) gets (1 * 3 + 2) * 10 + 4 = 54. Changing
                // the lists or the group size therefore moves careers to other seeds.
                int index = int(plan.size());
                plan.push_back({index, skill, level, CareerSeed(_options.seed, index)});
            }
    return plan;
}

std::vector<CareerRunner::Outcome> CareerRunner::Run(const std::atomic<bool>& stop) {
    auto plan = Plan();
    std::vector<Outcome> outcomes(plan.size());
    for (size_t i = 0; i < plan.size(); ++i) outcomes[i].career = plan[i];
    std::map<pid_t, int> running;
    size_t next = 0;
    int done = 0;
    auto folder = [&](int index) { return std::filesystem::path(_options.workDir) / ("career-" + std::to_string(index)); };

    auto spawn = [&](const Career& c) -> bool {
        auto dir = folder(c.index);
        // The folder must exist before the spawn, because O_CREAT makes the output files but not
        // their directory.
        std::filesystem::create_directories(dir);
        std::vector<std::string> args = {_options.executable,
                                         "--data-dir",
                                         dir.string(),
                                         "balance-worker",
                                         "--career",
                                         std::to_string(c.index),
                                         "--seed",
                                         std::to_string(c.seed),
                                         "--skill",
                                         Number(c.skill),
                                         "--level",
                                         std::to_string(c.level),
                                         "--matches",
                                         std::to_string(_options.matches)};
        std::vector<char*> argv;
        // The pointers lead into the strings of `args`, which must not change or go away before
        // the spawn has returned. The list ends with a null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (dir / "report.json").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, _options.executable.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            // posix_spawn returns the error number itself, so `rc` is described here and not
            // errno.
            outcomes[c.index].failure = std::string("could not start a worker: ") + std::strerror(rc);
            return false;
        }
        running[pid] = c.index;
        return true;
    };

    auto collect = [&](int index, int status) {
        Outcome& o = outcomes[index];
        auto dir = folder(index);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            auto text = engine::OutsideFile::Read((dir / "report.json").string(), engine::OutsideFile::kMaxRecordBytes);
            auto doc = text ? ReadReport(*text) : engine::Result<nlohmann::ordered_json>(engine::Failure{text.error()});
            if (doc) {
                o.report = std::move(*doc);
                o.finished = true;
            } else {
                o.failure = "reported no readable document";
            }
        } else {
            o.failure = Describe(status);
            // The worker's last error line is added only after a normal exit, giving for example
            // "exited 2: bad option"; after a signal it might be unrelated output.
            if (auto why = LastLine(dir / "stderr.txt"); !why.empty() && WIFEXITED(status)) o.failure += ": " + why;
        }
        // The folder goes after failures too, so what is needed from it must be in the outcome by
        // now.
        std::filesystem::remove_all(dir);
        ++done;
        if (_options.onProgress) _options.onProgress(done, int(plan.size()));
    };

    // At least one job, since with none the loop below would start nothing and never end.
    int jobs = std::max(1, _options.jobs);
    // Careers whose workers have ended, with their exit status: the next careers start before
    // these reports are read and their folders removed, so no job waits on that work.
    std::vector<std::pair<int, int>> ended;
    while (!stop && (next < plan.size() || !running.empty())) {
        while (!stop && next < plan.size() && int(running.size()) < jobs) {
            if (!spawn(plan[next])) {
                // A worker that could not start takes no job slot, but still counts as done so
                // that progress can reach the total.
                ++done;
                if (_options.onProgress) _options.onProgress(done, int(plan.size()));
            }
            ++next;
        }
        for (auto& [index, status] : ended) collect(index, status);
        ended.clear();
        // Without running workers there is nothing to wait for, and the loop condition decides
        // whether to go on.
        if (running.empty()) continue;
        int status = 0;
        pid_t pid = waitpid(-1, &status, 0);
        // An interrupted wait is no error: the loop comes round and looks at `stop` again.
        if (pid < 0 && errno != EINTR) break;
        // Every worker that has ended by now, without waiting for more.
        for (; pid > 0; pid = waitpid(-1, &status, WNOHANG)) {
            auto it = running.find(pid);
            // Waiting for -1 collects any child of this process, so one not started here is passed
            // over.
            if (it == running.end()) continue;
            ended.emplace_back(it->second, status);
            running.erase(it);
        }
    }
    // Workers gathered in the last round are still unread when `stop` ends the loop.
    for (auto& [index, status] : ended) collect(index, status);
    // Stopped: what is finished stands, the rest is ended and left out.
    for (auto& [pid, index] : running) kill(pid, SIGTERM);
    for (auto& [pid, index] : running) {
        int status = 0;
        // Every worker was signalled before the first wait, so they shut down side by side.
        // Waiting also ensures that a worker has ended before its folder is removed.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        std::filesystem::remove_all(folder(index));
    }
    running.clear();
    return outcomes;
}
