/*
 * Registers two commands: `balance` plays many bot careers and sums them up, and the unlisted
 * `balance-worker` plays a single one. The first turns its text options into lists, checks that
 * the report can be written, makes a scratch folder and hands the work to CareerRunner, along with
 * the path of this same executable. The outcomes become one JSON document, from which the table,
 * the JSON output and the HTML page are all made. A stop signal sets a shared flag, which the
 * runner is given and the command reads again at the end to choose its exit code.
 */
#include "app/Commands.h"
#include "app/TypeRegistration.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"
#include "engine/platform/Application.h"
#include "sim/BalanceFigures.h"
#include "sim/CareerRunner.h"
#include "sim/MatchSimulator.h"
#include "sim/ScratchFolder.h"
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>
#include <cerrno>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn so that the report script inherits this process's environment.
extern char** environ;

namespace {

// Set from the signal handler, so it has to live at file scope and be atomic. Nothing here sets it
// back to false.
std::atomic<bool> balanceStop{false};
void OnBalanceSignal(int) { balanceStop = true; }

// "0.3,0.5" or "0-7,9": lists read in full, or one line saying what is wrong.
bool ParseSkills(const std::string& text, std::vector<double>& out, std::string& error) {
    // `error` must be empty on entry, since the result is read from it. After a failure `out` may
    // still hold the items before the bad one.
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        // A validator takes its text by non-const reference, so it gets a copy. It refuses an
        // empty item, as in "0.3,,0.5", and trailing text, as in "0.5x", before stod sees them.
        std::string probe = item;
        if (auto why = FiniteRange(0, 1)(probe); !why.empty()) {
            error = "--skills: " + why;
            return false;
        }
        out.push_back(std::stod(item));
    }
    // getline yields no empty item after a trailing comma, so "0.3," would pass as one skill
    // without the look at the last character.
    if (out.empty() || text.empty() || text.back() == ',') error = "--skills: '" + text + "' is not a list of skills";
    return error.empty();
}

bool ParseLevels(const std::string& text, std::vector<int>& out, std::string& error) {
    std::stringstream in(text);
    std::string item;
    auto level = [&](const std::string& t, int& v) {
        size_t used = 0;
        try {
            v = std::stoi(t, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoi skips leading spaces, takes a plus sign and stops quietly at the first stray
        // character. Comparing `used` with the size catches the last case: "3x" uses 1 character
        // of 2 and is refused.
        return used == t.size() && !t.empty() && t[0] != ' ' && t[0] != '+' && v >= 0 && v <= 7;
    };
    while (std::getline(in, item, ',')) {
        // The search starts at the second character so that a leading minus stays a sign: "-1" is
        // one item and fails as below 0, while "5-7" splits into 5 and 7.
        size_t dash = item.find('-', 1);
        int a = 0, b = 0;
        // A single level is read into both ends, so the loop below adds it once.
        bool ok = dash == std::string::npos ? level(item, a) && level(item, b)
                                            : level(item.substr(0, dash), a) && level(item.substr(dash + 1), b) && a <= b;
        if (!ok) {
            error = "--levels: '" + item + "' is not a level 0 to 7 or a rising range of them";
            return false;
        }
        // Both ends are included: "0,3,5-7" gives 0, 3, 5, 6, 7. A level named twice is added
        // twice.
        for (int l = a; l <= b; ++l) out.push_back(l);
    }
    if (out.empty() || text.empty() || text.back() == ',') error = "--levels: '" + text + "' is not a list of levels";
    return error.empty();
}

// Every component of a type in a scene, in the scene's order.
void FindComponents(const nlohmann::json& node, const std::string& type, std::vector<const nlohmann::json*>& out) {
    // The pointers lead into the document itself, so the caller must keep it alive and unchanged
    // while using them. A match is still searched for others nested in it.
    if (node.is_object() && node.value("type", std::string()) == type) out.push_back(&node);
    if (node.is_structured())
        for (const auto& child : node) FindComponents(child, type, out);
}

// What the player saves for, as the scenes price it: a locked character of the shop (they all
// cost the shop's one price) and each tournament level that is not free.
std::vector<BalanceFigures::Cost> ShopAndLevelCosts() {
    std::vector<BalanceFigures::Cost> costs;
    auto scene = [](const char* name) {
        std::ifstream in(engine::Assets::ScenePath(name));
        // With exceptions off, a scene that is absent or malformed parses to a discarded value.
        // FindComponents finds nothing in it, and its costs are left out.
        return nlohmann::json::parse(in, nullptr, false);
    };
    std::vector<const nlohmann::json*> found;
    auto shop = scene("Player shop");
    FindComponents(shop, "PlayerShop", found);
    if (!found.empty()) costs.push_back({"a character", found[0]->value("costs", 0)});
    found.clear();
    auto match = scene("Match");
    FindComponents(match, "LevelButton", found);
    // A level's number is its place among the buttons found, and free ones still count: costs of
    // 0, 100 and 250 give "level 1" at 100 and "level 2" at 250.
    for (size_t level = 0; level < found.size(); ++level)
        if (int c = found[level]->value("costs", 0); c > 0) costs.push_back({"level " + std::to_string(level), c});
    return costs;
}

std::string SelfExecutable() {
    // An unreadable link gives an empty path, which makes the caller stop before any career
    // starts.
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

// The table people read: one row per skill and level.
void PrintTable(const nlohmann::ordered_json& doc) {
    auto med = [](const nlohmann::ordered_json& s) {
        // A figure can be null instead of an object, so this is asked before its median is read.
        return s.is_null() ? std::string("-") : [&] {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", s["median"].get<double>());
            return std::string(buf);
        }();
    };
    std::printf("%-6s %-6s %-8s %-8s %-8s %-9s %-8s %-8s %-8s\n", "skill", "level", "careers", "points", "matches", "seconds",
                "strokes", "fire", "diamonds");
    for (auto& g : doc["groups"])
        std::printf("%-6.2f %-6d %-8d %-8s %-8s %-9s %-8s %-8s %-8s\n", g["skill"].get<double>(), g["level"].get<int>(),
                    g["careers"].get<int>(), med(g["pointShare"]).c_str(), med(g["matchShare"]).c_str(),
                    med(g["matchSeconds"]).c_str(), med(g["strokesPerRally"]).c_str(), med(g["fireBallsPerMatch"]).c_str(),
                    med(g["diamondsPerMatch"]["total"]).c_str());
}

// The page is drawn by our script beside the sources, from the document.
bool WriteReport(const nlohmann::ordered_json& doc, const std::string& out, std::string& error) {
    std::string script = std::string(TENNIS_TOOLS_DIR) + "/balance/balance_report.py";
    std::string json = out + ".json";
    {
        // The enclosing block closes the stream, and so flushes it, before the script opens the
        // file.
        std::ofstream file(json);
        file << doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!file) {
            error = "cannot write " + out;
            return false;
        }
    }
    std::vector<std::string> args = {"/usr/bin/python3", script, json, out};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must stay untouched until the spawn. The
    // null added after them marks the end of the list.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    // posix_spawn returns an error number rather than -1, so only 0 means the script was started.
    bool ran = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0;
    // The stop signals' handler is installed without SA_RESTART, so a signal can break this wait
    // with EINTR. Waiting again keeps the JSON file in place until the script has ended.
    while (ran && waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) ran = false;
    std::filesystem::remove(json);
    // A script killed by a signal has no exit status, so WIFEXITED has to be asked before
    // WEXITSTATUS.
    if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0) error = "the report was not written to " + out;
    return error.empty();
}

struct BalanceOptions {
    // hardware_concurrency may return 0 when the count is unknown; the maximum keeps at least one
    // job.
    int careers = 4, matches = 10, jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    std::string skillsText = "0.3,0.5,0.8,1", levelsText = "0-7", out;
    uint64_t seed = 1;
    bool json = false;
};

struct WorkerOptions {
    int career = 0, level = 0, matches = 1;
    uint64_t seed = 1;
    double skill = 0.8;
    std::string record;  // a replay file of the career's matches
};

}  // namespace

// Nothing is played here: the work sits in callbacks that run while the command line is parsed.
// They hold `ctx` by reference, so it must outlive the parse.
void AddBalanceCommands(CLI::App& app, AppContext& ctx) {
    auto* balance = app.add_subcommand("balance", "Careers played by the bot in parallel, and their figures");
    auto opt = std::make_shared<BalanceOptions>();  // lives as long as the command's callback
    balance->add_option("--careers", opt->careers, "Careers per skill and level")->check(CLI::Range(1, 100000));
    balance->add_option("--matches", opt->matches, "Matches in each career")->check(CLI::Range(1, 100000));
    balance->add_option("--skills", opt->skillsText, "The bot's skills, 0 to 1, separated by commas");
    balance->add_option("--levels", opt->levelsText, "Tournament levels: 0-7, or a list such as 0,3,5-7");
    balance->add_option("--seed", opt->seed, "The run's seed; each career's seed follows from it and its number")
        ->check(SeedNumber());
    balance->add_option("--jobs", opt->jobs, "Worker processes (default: the machine's cores)")->check(CLI::Range(1, 1024));
    balance->add_flag("--json", opt->json, "One JSON document of the figures");
    balance->add_option("--out", opt->out, "Write a self-contained HTML report here");
    // Sets exit code 2 for a list that does not parse, 1 for a failure and 130 for a stopped run;
    // otherwise the code is left as it was.
    balance->callback([&ctx, opt] {
        std::vector<double> skills;
        std::vector<int> levels;
        std::string error;
        if (!ParseSkills(opt->skillsText, skills, error) || !ParseLevels(opt->levelsText, levels, error)) {
            std::fprintf(stderr, "tennis balance: %s\n", error.c_str());
            return void(ctx.exitCode = 2);
        }
        // A page that cannot be written is said before the careers, not after them.
        if (!opt->out.empty()) {
            // Made absolute first because a bare "report.html" has an empty parent path, which
            // access would reject; this way it is the current folder.
            auto folder = std::filesystem::absolute(opt->out).parent_path();
            if (auto writable = engine::OutsideFile::CheckWritable(opt->out); !writable) {
                std::fprintf(stderr, "tennis balance: --out %s\n", writable.error().c_str());
                return void(ctx.exitCode = 1);
            }
            // The folder itself must be writable even if the page already exists, because
            // WriteReport creates a JSON file beside it.
            if (access(folder.c_str(), W_OK) != 0) {
                std::fprintf(stderr, "tennis balance: --out: cannot write in %s\n", folder.string().c_str());
                return void(ctx.exitCode = 1);
            }
        }
        CareerRunner::Options options;
        options.careersPerGroup = opt->careers;
        options.matches = opt->matches;
        options.skills = skills;
        options.levels = levels;
        options.seed = opt->seed;
        options.jobs = opt->jobs;
        options.executable = SelfExecutable();
        auto made = ScratchFolder::Make("tennis-balance");
        if (!made || options.executable.empty()) {
            std::fprintf(stderr, "tennis balance: cannot prepare the workers' folders: %s\n",
                         made ? "the executable cannot be found" : made.error().c_str());
            return void(ctx.exitCode = 1);
        }
        // No return stands between here and remove_all, so each path that made the folder also
        // reaches its removal.
        std::filesystem::path work = *made;
        std::error_code ec;
        options.workDir = work.string();
        // Progress on a terminal only: careers done, their rate and the time left.
        auto start = std::chrono::steady_clock::now();
        bool bar = isatty(STDERR_FILENO);
        // Captures locals by reference, which holds because Run is called and finishes within this
        // same scope.
        options.onProgress = [&](int done, int total) {
            if (!bar) return;
            double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            double rate = seconds > 0 ? done / seconds : 0;
            // Integer division rounds the bar down: 15 of 60 careers after 30 s fill 7 of 30
            // places, at 0.50/s with 90 s left. A total of 0 shows a full bar instead of dividing
            // by it.
            int width = 30, filled = total ? width * done / total : width;
            std::fprintf(stderr, "\r[%s%s] %d/%d careers, %.2f/s, %.0f s left ", std::string(filled, '#').c_str(),
                         std::string(width - filled, '.').c_str(), done, total, rate, rate > 0 ? (total - done) / rate : 0.0);
            if (done == total) std::fprintf(stderr, "\n");
        };
        struct sigaction action {};
        action.sa_handler = OnBalanceSignal;  // no SA_RESTART: the wait for a worker returns
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);

        CareerRunner runner(options);
        auto outcomes = runner.Run(balanceStop);
        // The error code overload does not throw, and the code is not looked at: a folder that
        // cannot be removed does not cost the run its figures.
        std::filesystem::remove_all(work, ec);
        // A run stopped partway leaves the cursor on the progress line, so later messages need a
        // fresh one.
        if (bar && balanceStop) std::fprintf(stderr, "\n");

        // An ordered object keeps insertion order, so the run's settings come before the figures
        // merged in below.
        auto doc = nlohmann::ordered_json::object();
        doc["seed"] = opt->seed;
        doc["careersPerGroup"] = opt->careers;
        doc["matches"] = opt->matches;
        doc["skills"] = skills;
        doc["levels"] = levels;
        doc.update(BalanceFigures::Summarise(outcomes, ShopAndLevelCosts()));
        // The replace handler puts a substitute character in place of invalid UTF-8, where the
        // default would throw and lose the whole document.
        if (opt->json) std::cout << doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        else PrintTable(doc);
        // A failed report does not end the command, so the failed careers below are still listed.
        if (!opt->out.empty() && !WriteReport(doc, opt->out, error)) {
            std::fprintf(stderr, "tennis balance: %s\n", error.c_str());
            ctx.exitCode = 1;
        }
        for (auto& f : doc["careersFailed"]) {
            std::fprintf(stderr, "tennis balance: career %d (seed %llu) %s\n", f["career"].get<int>(),
                         (unsigned long long)f["seed"].get<uint64_t>(), f["failure"].get<std::string>().c_str());
            ctx.exitCode = 1;
        }
        if (balanceStop) {
            std::fprintf(stderr, "tennis balance: stopped; %d careers not played\n", doc["careersNotRun"].get<int>());
            // By shell custom 130 is 128 plus SIGINT's number, 2; SIGTERM gives it here too. Set
            // last, it replaces a 1 from the steps above.
            ctx.exitCode = 130;
        }
    });

    // One career in the data folder given: what `balance` starts on each of its workers.
    auto* worker = app.add_subcommand("balance-worker", "")->group("");  // not listed in help
    auto wopt = std::make_shared<WorkerOptions>();
    worker->add_option("--career", wopt->career)->check(CLI::Range(0, 100000000));
    worker->add_option("--seed", wopt->seed);
    worker->add_option("--skill", wopt->skill)->check(FiniteRange(0, 1));
    worker->add_option("--level", wopt->level)->check(CLI::Range(0, 7));
    worker->add_option("--matches", wopt->matches)->check(CLI::Range(1, 100000));
    worker->add_option("--record", wopt->record, "Write the career into this replay file");
    // On success prints the report as one line of JSON. On failure this callback prints no report
    // and sets exit code 1.
    worker->callback([&ctx, wopt] {
        // A worker outlives no runner: when the runner dies, however it dies, so does the worker.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Lets a test make one career's worker crash.
        if (const char* crash = std::getenv("TENNIS_BALANCE_CRASH_CAREER"); crash && std::to_string(wopt->career) == crash)
            std::abort();
        // An empty path passes, meaning no recording. The check prints its own reason, so only the
        // exit code is set here.
        if (!CheckReplayPath(wopt->record, "balance-worker")) return void(ctx.exitCode = 1);
        RegisterAllTypes();
        engine::Log::SetEchoToStderr(false);
        engine::Application::Init(ctx.dataDir);
        if (auto usable = engine::Application::CheckDataPath(); !usable) {
            std::fprintf(stderr, "tennis balance-worker: %s\n", usable.error().c_str());
            return void(ctx.exitCode = 1);
        }
        MatchSimulator::Options options;
        // A career's progress is read back from its report and its folder is removed at the end:
        // a store on disk would only make every worker wait on the disk's flushes.
        options.storeInMemory = true;
        options.matches = wopt->matches;
        options.seed = wopt->seed;
        options.skill = wopt->skill;
        options.dataDir = ctx.dataDir;
        options.level = wopt->level;
        options.record = wopt->record;
        MatchSimulator simulator(options);
        auto run = simulator.Run();
        if (!run) {
            std::fprintf(stderr, "tennis balance-worker: %s\n", run.error().c_str());
            return void(ctx.exitCode = 1);
        }
        // Taken only after Run has succeeded. The level is added to the report by hand, from this
        // worker's own option.
        auto report = simulator.report();
        report["level"] = wopt->level;
        report.erase("wallSeconds");  // the one figure that depends on the machine
        std::cout << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    });
}
