#include "app/Commands.h"
#include "app/TypeRegistration.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/host/GameHost.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include <algorithm>
#include <memory>
#include <optional>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

struct ConsoleOptions {
    double runSeconds = 0;
    bool log = false;
    std::vector<std::string> commands;
};

// The game runs this long before the first command: the bootstrap starts the services after a
// tenth of a second and the ad network's first loads take half a second more, so the commands
// meet the services as a player a moment into the game would.
constexpr float kStartUpSeconds = 1.0f;
constexpr float kFrame = 1.0f / 60;

// Fixed frames, counted rather than timed, so a paused game cannot keep the run going.
engine::Result<void> RunFrames(engine::GameHost& host, double seconds) {
    long frames = long(std::ceil(seconds / kFrame - 1e-6));
    for (long i = 0; i < frames && !host.runtime().quitDelivered(); ++i)
        if (auto stepped = host.Frame(); !stepped) return stepped;
    return {};
}

// The log file's lines written since `offset`: every thread's, in the order written.
std::vector<std::string> LogLinesSince(const std::string& path, std::uintmax_t offset) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    if (!in) return lines;
    in.seekg(std::streamoff(offset));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

bool ConsoleWindowWanted(bool requested) {
#ifdef NDEBUG
    constexpr int byDefault = 0;
#else
    constexpr int byDefault = 1;
#endif
    return requested || engine::PlayerPrefs::GetInt("console.enabled", byDefault) != 0;
}

void AddConsoleWindow(engine::Runtime& runtime) {
    auto& window = runtime.CreateEntity("GM Console").AddComponent<Quill::GMConsole::GMCommandMobileConsole>();
    window.render = true;
}

void AddConsoleCommands(CLI::App& app, AppContext& ctx) {
    auto* cmd = app.add_subcommand("console", "Run developer-console commands in the headless game");
    auto opt = std::make_shared<ConsoleOptions>();  // lives as long as the command's callback
    ctx.buildSettingsReaders.insert(cmd);
    cmd->add_option("--run-seconds", opt->runSeconds, "Game seconds to keep running after the commands")
        ->check(FiniteRange(0, 86400));
    cmd->add_flag("--log", opt->log, "Then print every engine log line of the run");
    AddOperandList(cmd, "command", opt->commands, "Command lines, run in order");
    cmd->callback([&ctx, opt] {
        const ConsoleOptions& options = *opt;
        if (!UseBuildSettings(ctx, "console")) return void(ctx.exitCode = 1);
        engine::Application::Init(ctx.dataDir);
        if (auto usable = engine::Application::CheckDataPath(); !usable) {
            std::fprintf(stderr, "tennis console: %s\n", usable.error().c_str());
            return void(ctx.exitCode = 1);
        }
        RegisterAllTypes();
        engine::Log::SetEchoToStderr(false);  // standard output holds the replies, then the log
        std::string logPath = engine::Application::persistentDataPath() + "/tennis.log";
        std::error_code ec;
        std::uintmax_t logStart = std::filesystem::exists(logPath, ec) ? std::filesystem::file_size(logPath, ec) : 0;

        // Fixed frames on a fixed seed, as `tennis sim` without --seed: the same command lines
        // give the same replies, log and records on every run. Seeded in the host's own context:
        // a generator seeded before the host was made is not the game's.
        engine::GameHost host({.fixedStep = kFrame});
        engine::Random::Seed(1);
        // The window, undrawn, registers the commands and captures the log as on a device; each
        // line goes through its own command line, so a line means here what it means there.
        auto& window = host.runtime().CreateEntity("GM Console").AddComponent<Quill::GMConsole::GMCommandMobileConsole>();
        engine::Result<void> run = host.LoadFirstScene();
        if (run) run = RunFrames(host, kStartUpSeconds);
        if (run) {
            for (size_t i = 0; i < options.commands.size(); ++i) {
                // "close" switched the console off, and nothing switches it on again.
                if (!window.enabled()) {
                    std::fprintf(stderr, "tennis console: the console is switched off; %zu command line(s) not run\n",
                                 options.commands.size() - i);
                    ctx.exitCode = 1;
                    break;
                }
                window.gmCommandText = options.commands[i];
                std::optional<std::string> reply = window.Command();
                if (!reply) continue;
                // A reply may span lines (help does); within each, what the typed line echoes is
                // shown escaped.
                for (size_t begin = 0, end; begin <= reply->size(); begin = end + 1) {
                    end = std::min(reply->find('\n', begin), reply->size());
                    std::cout << engine::Printable(std::string_view(*reply).substr(begin, end - begin)) << "\n";
                }
                if (reply->rfind("ERROR: ", 0) == 0) ctx.exitCode = 1;
            }
            std::cout.flush();
            run = RunFrames(host, options.runSeconds);
        }
        host.Shutdown();
        engine::Log::SetEchoToStderr(true);
        if (!run) {
            std::fprintf(stderr, "tennis console: %s\n", run.error().c_str());
            ctx.exitCode = 1;
        }
        if (options.log)
            for (const std::string& line : LogLinesSince(logPath, logStart)) std::cout << line << "\n";
    });
}
