/*
 * Runs the game from the command line: "sim" has a bot play whole matches without a window, and
 * "play" runs a session in a window or headless in real time. Each callback checks its options,
 * the build settings and the replay path before it starts the engine. Windowed play is handed to
 * RunWindowedPlay, while the headless loop here steps a GameHost frame by frame, with a
 * SessionRecorder beside it unless recording is off. Exit code 1 stands for a failed run and 2 for
 * options that contradict each other.
 */
#include "app/Commands.h"
#include "app/TypeRegistration.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/host/GameHost.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "render/audio/AudioSystem.h"
#include "sim/MatchSimulator.h"
#include "sim/SessionRecorder.h"
#include <atomic>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
// Set by the signal handler, read by the headless loop between frames, and passed by reference to
// windowed play.
std::atomic<bool> stopRequested{false};
// Just stores the flag, since very little else is allowed inside a signal handler. The loop then
// ends in the normal way, and the recording is still saved.
void OnSignal(int) { stopRequested = true; }
}  // namespace

// A document named on the command line is used only when it can be: checked before anything
// starts, and a failure is one line naming the file (and where it stops parsing).
bool UseBuildSettings(const AppContext& ctx, const char* command) {
    // With no document named there is nothing to check or override, and that counts as success.
    if (ctx.buildSettings.empty()) return true;
    auto document = engine::OutsideJson::ReadFile(ctx.buildSettings, engine::OutsideFile::kMaxSettingsBytes);
    if (!document || !document->is_object()) {
        // A document such as [1, 2] parses without an error but is not an object, so the message
        // for that case is made up here.
        std::string error = document ? ctx.buildSettings + ": not a JSON object" : document.error();
        std::fprintf(stderr, "tennis %s: %s\n", command, error.c_str());
        return false;
    }
    // Reached only after the check, so a document that fails it never replaces the game's
    // settings.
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
    sim->add_option("--record", opt->run.record, "Write the run into this replay file (tennis replay plays it)");
    sim->callback([&ctx, opt] {
        MatchSimulator::Options& options = opt->run;
        const bool json = opt->json;
        if (!UseBuildSettings(ctx, "sim")) return void(ctx.exitCode = 1);
        if (!CheckReplayPath(options.record, "sim")) return void(ctx.exitCode = 1);
        options.dataDir = ctx.dataDir;
        // Without a folder the run has a scratch one of its own; a folder given must be usable.
        if (!options.dataDir.empty()) {
            // CheckDataPath takes no folder, so Init has to set it first.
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
            // The index passed in goes unused; the two counters live in the closure, which is why
            // it is mutable. A match, a bonus game and another match are reported as match 1,
            // bonus game 1 and match 2.
            std::ostringstream out;
            if (m["scene"] == "Bonus") {
                out << "bonus game " << ++bonusNo << ": " << m["bonusDiamonds"] << " diamonds, " << m["gameSeconds"].get<double>()
                    << " s";
                return out.str();
            }
            // Tournament and match number are stored from 0 and shown from 1: stored 0 and 2 print
            // as tournament 1 match 3. The title and the tournament win may be absent from the
            // record, so they are read with defaults.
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
        // Captures the formatter by reference so that its counters carry on from one call to the
        // next. Run finishes inside this callback, while the captured locals still exist.
        options.onMatch = [&](int i, const nlohmann::ordered_json& m) {
            if (!json) std::cout << line(i, m) << std::endl;
            else if (progress) std::fprintf(stderr, "%s\n", line(i, m).c_str());
        };
        MatchSimulator simulator(options);
        auto run = simulator.Run();
        // The report is printed before the outcome of the run is tested, so a run that ended in an
        // error still shows it.
        const auto& report = simulator.report();
        if (json) {
            // With the replace handler, invalid UTF-8 in a string becomes a replacement character;
            // by default dump would throw.
            std::cout << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            // The ratio tells how much faster than real time the run was: 600 game seconds in 4
            // seconds give 150. A wall time of 0 prints 0 instead of dividing by it.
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
    // Stays 0 when the option is absent, since the option itself accepts nothing below 1.
    int benchFrames = 0;
    bool console = false;
    bool bot = false;
    std::string record;
    bool noRecord = false;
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
    play->add_flag("--bot", opt->bot, "A bot plays through the pointer, in the window (what a rally costs to draw)");
    play->add_option("--record", opt->record,
                     "Record the session into this replay file (by default into the data folder's replays)");
    play->add_flag("--no-record", opt->noRecord, "Do not record the session");
    play->callback([&ctx, opt] {
        const double seconds = opt->seconds;
        const bool headless = opt->headless, console = opt->console;
        const int benchFrames = opt->benchFrames;
        if (!UseBuildSettings(ctx, "play")) return void(ctx.exitCode = 1);
        // Contradictory options are refused before the engine is initialised, with exit code 2 to
        // tell them from a run that failed.
        if (opt->noRecord && !opt->record.empty()) {
            std::fprintf(stderr, "tennis play: --record and --no-record together\n");
            return void(ctx.exitCode = 2);
        }
        if (opt->bot && opt->headless) {
            std::fprintf(stderr, "tennis play: --bot plays in the window (tennis sim plays headless)\n");
            return void(ctx.exitCode = 2);
        }
        if (!CheckReplayPath(opt->record, "play")) return void(ctx.exitCode = 1);
        engine::Application::Init(ctx.dataDir);
        // Every session is recorded unless told not to; the data folder keeps the last ten.
        const bool kept = !opt->noRecord && opt->record.empty();
        // Three cases: --no-record gives an empty name, which means no recorder; --record gives
        // the user's path; neither gives a new generated name. The flag above marks the last case,
        // the one in which old recordings are trimmed.
        const std::string record = opt->noRecord ? "" : kept ? SessionRecorder::NewFileName() : opt->record;
        RegisterAllTypes();
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        if (!headless) {
            ctx.exitCode = RunWindowedPlay(ctx, seconds, benchFrames, console, opt->bot, stopRequested, record, !kept);
            // Trimmed after the session rather than before it, so that the new recording is
            // counted among those kept.
            if (kept) SessionRecorder::KeepNewest(10);
            return;
        }
        std::fprintf(stderr, "tennis play: running the game headless (Ctrl+C stops)\n");

        std::optional<SessionRecorder> recorder;
        // Made before the host, which takes a pointer to the recorder's input, and therefore also
        // destroyed after it. When nothing is recorded the optional stays empty and the host gets
        // a null pointer.
        if (!record.empty()) recorder.emplace(SessionRecorder::PlayHeader("headless", ctx.buildSettings), nullptr);
        // Fixed frames on a fixed seed, paced to real time: the same command line plays the same
        // game, however busy the machine, and --seconds counts the game's seconds.
        constexpr float kFrame = 1.0f / 60;
        engine::GameHost host({.input = recorder ? &recorder->input() : nullptr, .fixedStep = kFrame});
        // In the host's own context: a generator seeded before it was made is not the game's.
        engine::Random::Seed(1);
        host.AddSystem<render::AudioSystem>();
        const bool withConsole = ConsoleWindowWanted(console);
        if (withConsole) AddConsoleWindow(host.runtime());
        // Whether the console is shown is known only now, so the header made earlier is completed
        // here, before recording starts.
        if (recorder) recorder->header().console = withConsole;
        if (auto loaded = host.LoadFirstScene(); !loaded) {
            std::fprintf(stderr, "tennis play: %s\n", loaded.error().c_str());
            ctx.exitCode = 1;
            return;
        }
        // Starts after the first scene has loaded and before the first Frame call, so the
        // recording covers every frame of the loop below.
        if (recorder) recorder->Start(host);
        // Rounds up to whole frames: 0.51 seconds is about 30.6 frames and becomes 31. The small
        // amount subtracted keeps a quotient that rounding has put just above a whole number from
        // costing an extra frame.
        const long frames = long(std::ceil(seconds / kFrame - 1e-6));
        // Ends on a signal, on the game's own quit, or at the frame count. With seconds at 0 the
        // count is ignored.
        for (long i = 0; !stopRequested && !host.runtime().quitDelivered() && (seconds <= 0 || i < frames); ++i) {
            auto started = std::chrono::steady_clock::now();
            if (auto stepped = host.Frame(); !stepped) {
                std::fprintf(stderr, "tennis play: %s\n", stepped.error().c_str());
                ctx.exitCode = 1;
                break;
            }
            // Sleeps for what is left of a sixtieth of a second: about 11.7 ms after a frame that
            // took 5 ms. A frame that took longer is followed at once by the next, and the delay
            // is not made up later.
            std::this_thread::sleep_until(started + std::chrono::microseconds(16667));
        }
        // A failed frame leaves the loop by break and arrives here too, so the session up to that
        // point is still saved.
        if (recorder) recorder->Stop();
        host.Shutdown();
        if (recorder) {
            if (auto saved = recorder->Save(record); !saved) {
                std::fprintf(stderr, "tennis play: the session was not recorded: %s\n", saved.error().c_str());
                // A file the user asked for must be written or the command fails. If the automatic
                // recording cannot be saved, the message is printed and the exit code stays as it
                // was.
                if (!kept) ctx.exitCode = 1;
            }
            if (kept) SessionRecorder::KeepNewest(10);
        }
    });
    AddSimCommand(app, ctx);
}
