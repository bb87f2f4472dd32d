#include "app/Commands.h"
#include "app/TypeRegistration.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested = true; }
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
        runtime.AddSystem(input);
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
        runtime.RemoveSystem(input);
    });
    AddNotBuilt(app, ctx, "sim", "Headless play of whole matches by a bot");
}
