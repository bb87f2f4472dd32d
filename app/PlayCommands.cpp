#include "app/Commands.h"
#include "app/TypeRegistration.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/host/GameHost.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/OutsideJson.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "render/audio/AudioSystem.h"
#include "sim/MatchSimulator.h"
#include <atomic>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested = true; }
}  // namespace

// A document named on the command line is used only when it can be: checked before anything
// starts, and a failure is one line naming the file (and where it stops parsing).
bool UseBuildSettings(const AppContext& ctx, const char* command) {
    if (ctx.buildSettings.empty()) return true;
    auto document = engine::OutsideJson::ReadFile(ctx.buildSettings, engine::OutsideFile::kMaxSettingsBytes);
    if (!document || !document->is_object()) {
        std::string error = document ? ctx.buildSettings + ": not a JSON object" : document.error();
        std::fprintf(stderr, "tennis %s: %s\n", command, error.c_str());
        return false;
    }
    engine::Assets::OverrideText("BuildSetting.json", ctx.buildSettings);
    return true;
}

namespace {

struct SimOptions {
    MatchSimulator::Options run;
    bool json = false;
};

void AddSimCommand(CLI::App& app, AppContext& ctx) {
    auto* sim = app.add_subcommand("sim", "Headless play of whole matches by a bot that swipes like a player");
    // Lives as long as the command, which holds the callback.
    auto opt = std::make_shared<SimOptions>();
    ctx.buildSettingsReaders.insert(sim);
    sim->add_option("--matches", opt->run.matches, "Matches to play")->check(FiniteRange(1, 1e6));
    sim->add_option("--seed", opt->run.seed, "Seed of the game's generator and the bot's")->check(SeedNumber());
    sim->add_option("--skill", opt->run.skill, "The bot's skill, 0 to 1 (1 never misses)")->check(FiniteRange(0, 1));
    sim->add_option("--level", opt->run.level, "Start at this tournament level, unlocked for the run")->check(FiniteRange(0, 7));
    sim->add_flag("--json", opt->json, "One JSON document");
    sim->callback([&ctx, opt] {
        MatchSimulator::Options& options = opt->run;
        const bool json = opt->json;
        if (!UseBuildSettings(ctx, "sim")) return void(ctx.exitCode = 1);
        options.dataDir = ctx.dataDir;
        // Without a folder the run has a scratch one of its own; a folder given must be usable.
        if (!options.dataDir.empty()) {
            engine::Application::Init(options.dataDir);
            if (auto usable = engine::Application::CheckDataPath(); !usable) {
                std::fprintf(stderr, "tennis sim: %s\n", usable.error().c_str());
                return void(ctx.exitCode = 1);
            }
        }
        RegisterAllTypes();
        engine::Log::SetEchoToStderr(false);  // the log goes to the data folder's file
        // Matches and bonus games are counted apart: --matches counts matches only.
        auto line = [matchNo = 0, bonusNo = 0](int, const nlohmann::ordered_json& m) mutable {
            std::ostringstream out;
            if (m["scene"] == "Bonus") {
                out << "bonus game " << ++bonusNo << ": " << m["bonusDiamonds"] << " diamonds, " << m["gameSeconds"].get<double>()
                    << " s";
                return out.str();
            }
            out << "match " << ++matchNo << " (" << m["scene"].get<std::string>() << ", level " << m["level"] << ", tournament "
                << m["tournament"].get<int>() + 1 << " match " << m["tournamentMatchNumber"].get<int>() + 1
                << "): " << (m["won"].get<bool>() ? "won " : "lost ") << m["scoreText"].get<std::string>() << ", \""
                << m.value("title", std::string()) << "\"" << (m.value("tournamentWon", false) ? ", tournament won" : "") << ", "
                << m["fireBalls"] << " fire balls, " << m["powerUps"] << " power-ups, " << m["gameSeconds"].get<double>() << " s";
            return out.str();
        };
        // Matches are reported as they end: to standard output for people, and to a terminal's
        // standard error beside a JSON document.
        bool progress = json && isatty(STDERR_FILENO);
        options.onMatch = [&](int i, const nlohmann::ordered_json& m) {
            if (!json) std::cout << line(i, m) << std::endl;
            else if (progress) std::fprintf(stderr, "%s\n", line(i, m).c_str());
        };
        MatchSimulator simulator(options);
        auto run = simulator.Run();
        const auto& report = simulator.report();
        if (json) {
            std::cout << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            double game = report["gameSeconds"], wall = report["wallSeconds"];
            std::cout << "game time " << game << " s in " << wall << " s: " << (wall > 0 ? game / wall : 0)
                      << " times real time\n";
        }
        if (!run) {
            std::fprintf(stderr, "tennis sim: %s\n", run.error().c_str());
            ctx.exitCode = 1;
        } else if (!simulator.notKeptReason().empty()) {
            // The matches were played, but what they saved is lost: no success to report.
            std::fprintf(stderr, "tennis sim: progress was not kept: %s\n", simulator.notKeptReason().c_str());
            ctx.exitCode = 1;
        }
    });
}

struct PlayOptions {
    double seconds = 0;
    bool headless = false;
    int benchFrames = 0;
    bool console = false;
};
}  // namespace

void AddPlayCommands(CLI::App& app, AppContext& ctx) {
    auto* play = app.add_subcommand("play", "The game");
    auto opt = std::make_shared<PlayOptions>();  // lives as long as the command's callback
    ctx.buildSettingsReaders.insert(play);
    play->add_option("--seconds", opt->seconds, "Stop after this many seconds (0: run until interrupted)")
        ->check(FiniteRange(0, 1e7));
    play->add_flag("--headless", opt->headless, "No window: the game runs without being drawn");
    play->add_option("--bench-frames", opt->benchFrames, "Draw this many frames as fast as possible, then print the frame rate")
        ->check(CLI::Range(1, 1000000));
    play->add_flag("--console", opt->console, "Show the developer console's window");
    play->callback([&ctx, opt] {
        const double seconds = opt->seconds;
        const bool headless = opt->headless, console = opt->console;
        const int benchFrames = opt->benchFrames;
        if (!UseBuildSettings(ctx, "play")) return void(ctx.exitCode = 1);
        engine::Application::Init(ctx.dataDir);
        RegisterAllTypes();
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        if (!headless) {
            ctx.exitCode = RunWindowedPlay(ctx, seconds, benchFrames, console, stopRequested);
            return;
        }
        std::fprintf(stderr, "tennis play: running the game headless (Ctrl+C stops)\n");

        engine::GameHost host;
        host.AddSystem<render::AudioSystem>();
        if (ConsoleWindowWanted(console)) AddConsoleWindow(host.runtime());
        if (auto loaded = host.LoadFirstScene(); !loaded) {
            std::fprintf(stderr, "tennis play: %s\n", loaded.error().c_str());
            ctx.exitCode = 1;
            return;
        }
        using clock = std::chrono::steady_clock;
        auto start = clock::now();
        const auto frame = std::chrono::microseconds(16667);
        while (!stopRequested && !host.runtime().quitDelivered()) {
            auto now = clock::now();
            if (auto stepped = host.Frame(); !stepped) {
                std::fprintf(stderr, "tennis play: %s\n", stepped.error().c_str());
                ctx.exitCode = 1;
                break;
            }
            if (seconds > 0 && std::chrono::duration<double>(now - start).count() >= seconds) break;
            std::this_thread::sleep_until(now + frame);
        }
        host.Shutdown();
    });
    AddSimCommand(app, ctx);
}
