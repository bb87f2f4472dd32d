#include "app/Commands.h"
#include "app/TypeRegistration.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#ifdef TENNIS_WITH_SIM
#include "sim/MatchSimulator.h"
#endif
#include <atomic>
#include <iostream>
#include <sstream>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested = true; }

#ifdef TENNIS_WITH_SIM
void AddSimCommand(CLI::App& app, AppContext& ctx) {
    auto* sim = app.add_subcommand("sim", "Headless play of whole matches by a bot that swipes like a player");
    static MatchSimulator::Options options;
    static bool json = false;
    sim->add_option("--matches", options.matches, "Matches to play")->check(CLI::PositiveNumber);
    sim->add_option("--seed", options.seed, "Seed of the game's generator and the bot's");
    sim->add_option("--skill", options.skill, "The bot's skill, 0 to 1 (1 never misses)")->check(CLI::Range(0.0, 1.0));
    sim->add_option("--level", options.level, "Start at this tournament level, unlocked for the run")->check(CLI::Range(0, 7));
    sim->add_flag("--json", json, "One JSON document");
    sim->callback([&ctx] {
        options.dataDir = ctx.dataDir;
        if (!ctx.buildSettings.empty()) engine::Assets::OverrideText("BuildSetting.json", ctx.buildSettings);
        RegisterAllTypes();
        engine::Log::SetEchoToStderr(false);  // the log goes to the data folder's file
        auto line = [](int i, const nlohmann::ordered_json& m) {
            std::ostringstream out;
            if (m["scene"] == "Bonus") {
                out << "entry " << i << " (Bonus): " << m["bonusDiamonds"] << " diamonds, " << m["gameSeconds"].get<double>()
                    << " s";
                return out.str();
            }
            out << "entry " << i << " (" << m["scene"].get<std::string>() << ", level " << m["level"] << ", tournament "
                << m["tournament"].get<int>() + 1 << " match " << m["tournamentMatchNumber"].get<int>() + 1 << "): "
                << (m["won"].get<bool>() ? "won " : "lost ") << m["scoreText"].get<std::string>() << ", \""
                << m.value("title", std::string()) << "\"" << (m.value("tournamentWon", false) ? ", tournament won" : "")
                << ", " << m["fireBalls"] << " fire balls, " << m["powerUps"] << " power-ups, "
                << m["gameSeconds"].get<double>() << " s";
            return out.str();
        };
        // Matches are reported as they end: to standard output for people, and to a terminal's
        // standard error beside a JSON document.
        bool progress = json && isatty(STDERR_FILENO);
        options.onMatch = [&](int i, const nlohmann::ordered_json& m) {
            if (!json) std::cout << line(i, m) << std::endl;
            else if (progress) std::fprintf(stderr, "%s\n", line(i, m).c_str());
        };
        std::string error;
        MatchSimulator simulator(options);
        auto report = simulator.Run(error);
        if (json) {
            std::cout << report.dump() << "\n";
        } else {
            double game = report["gameSeconds"], wall = report["wallSeconds"];
            std::cout << "game time " << game << " s in " << wall << " s: " << (wall > 0 ? game / wall : 0)
                      << " times real time\n";
        }
        if (!error.empty()) {
            std::fprintf(stderr, "tennis sim: %s\n", error.c_str());
            ctx.exitCode = 1;
        }
    });
}
#else
void AddSimCommand(CLI::App& app, AppContext& ctx) {
    AddNotBuilt(app, ctx, "sim", "Headless play of whole matches by a bot");
}
#endif
} // namespace

void AddPlayCommands(CLI::App& app, AppContext& ctx) {
    auto* play = app.add_subcommand("play", "The game");
    static double seconds = 0;
    play->add_option("--seconds", seconds, "Stop after this many seconds (0: run until interrupted)");
    play->callback([&ctx] {
        engine::Application::Init(ctx.dataDir);
        if (!ctx.buildSettings.empty()) engine::Assets::OverrideText("BuildSetting.json", ctx.buildSettings);
        RegisterAllTypes();
        std::fprintf(stderr, "tennis play: no renderer in this build yet; running the game headless (Ctrl+C stops)\n");
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);

        engine::Runtime runtime;
        engine::InputSystem input;
        engine::PhysicsWorld physics;
        engine::HttpSystem http;
        runtime.AddSystem(input);
        runtime.AddSystem(physics);
        runtime.AddSystem(http);
        if (!runtime.LoadScene(0)) {
            ctx.exitCode = 1;
            return;
        }
        using clock = std::chrono::steady_clock;
        auto start = clock::now(), last = start;
        const auto frame = std::chrono::microseconds(16667);
        while (!stopRequested && !runtime.quitDelivered()) {
            auto now = clock::now();
            runtime.Frame(std::chrono::duration<float>(now - last).count());
            last = now;
            if (seconds > 0 && std::chrono::duration<double>(now - start).count() >= seconds) break;
            std::this_thread::sleep_until(now + frame);
        }
        if (!runtime.quitDelivered()) {
            runtime.Quit();
            runtime.Frame(0);
        }
        runtime.Shutdown();
        runtime.RemoveSystem(http);
        runtime.RemoveSystem(physics);
        runtime.RemoveSystem(input);
    });
    AddSimCommand(app, ctx);
}
