// The commands that open a window: the game itself and the offscreen screenshot.
#include "app/Commands.h"
#include "app/TypeRegistration.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/host/GameHost.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Application.h"
#include "engine/ui/GuiSystem.h"
#include "render/RenderSystem.h"
#include "render/audio/AudioSystem.h"
#include "sim/PointerBot.h"
#include "sim/ScratchFolder.h"
#include "sim/SessionRecorder.h"
#include "sim/SessionReplayer.h"
#include "engine/core/Printable.h"
#include <SDL.h>
#include <memory>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A game in a window: the host with the view, what the view draws over the game in the
// pointer's path, and the Gui windows.
struct WindowedGame {
    // Members are destroyed in reverse order, so the host goes first, while the gui and view it
    // was given as systems still exist. Keep host last.
    render::RenderSystem view;
    std::unique_ptr<engine::GuiSystem> gui;
    std::unique_ptr<engine::GameHost> host;

    // The view opens first because the Gui system is built on view.gui(); if it cannot open, gui
    // and host stay null. source is passed on by address, so it has to stay valid while the host
    // uses it.
    engine::Result<void> Open(const render::Window::Options& options, engine::InputSource& source, float fixedStep) {
        std::string error;
        if (!view.Open(options, error)) return engine::Failure{error};
        gui = std::make_unique<engine::GuiSystem>(view.gui());
        host = std::make_unique<engine::GameHost>(engine::GameHost::Options{.input = &source, .fixedStep = fixedStep});
        view.AddCovers(*host);
        host->AddSystem(*gui);
        host->AddSystem(view);
        return {};
    }
    // Covers the early returns, where host may be null. RunWindowedPlay and RunWindowedReplay also
    // shut the host down themselves, so Shutdown has to bear a second call.
    ~WindowedGame() {
        if (host) host->Shutdown();
    }
};

// The whole text must match, so 540x960 gives 540 and 960 while 540x960px is refused. Five digits
// at most keep std::stoi within int. w and h are already overwritten when the range test fails, so
// use them only after true.
bool ParseSize(const std::string& text, int& w, int& h) {
    std::smatch m;
    static const std::regex form(R"(([0-9]{1,5})x([0-9]{1,5}))");
    if (!std::regex_match(text, m, form)) return false;
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    return w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

}  // namespace

// Plays until stop, a quit, a failed frame, the time limit or the bench count, whichever comes
// first. 0 turns off seconds or benchFrames, and an empty record means no recording. Returns the
// exit code.
int RunWindowedPlay(AppContext& ctx, double seconds, int benchFrames, bool console, bool bot, const std::atomic<bool>& stop,
                    const std::string& record, bool recordAsked) {
    render::Window::Options options;
    // With vsync a bench would measure the display's refresh and not the game's work.
    options.vsync = benchFrames == 0;
    // Taken before the window opens, so the time to the first frame and the seconds limit both
    // include opening the window and loading the scene.
    auto startedAt = std::chrono::steady_clock::now();
    WindowedGame game;
    // The bot plays in frames of 1/60 s, as in `tennis sim`.
    std::optional<PointerBot> player;
    if (bot) player.emplace(1, 1.0, 1.0f / 60.0f);
    // Input is layered: the bot or the window's pointer underneath, and the recorder, if there is
    // one, around whichever it is.
    engine::InputSource& pointer = player ? static_cast<engine::InputSource&>(*player) : game.view.input();
    std::optional<SessionRecorder> recorder;
    if (!record.empty())
        recorder.emplace(SessionRecorder::PlayHeader("window", ctx.buildSettings, options.width, options.height), &pointer);
    engine::InputSource& source = recorder ? recorder->input() : pointer;
    // A bench run steps fixed frames so every run draws the same game, and so does the bot's.
    if (auto opened = game.Open(options, source, benchFrames > 0 || bot ? 1.0f / 60.0f : 0.0f); !opened) {
        std::fprintf(stderr, "tennis play: %s (--headless runs without a window)\n", opened.error().c_str());
        return 1;
    }
    game.host->AddSystem<render::AudioSystem>();
    const bool withConsole = ConsoleWindowWanted(console);
    if (withConsole) AddConsoleWindow(game.host->runtime());
    if (auto loaded = game.host->LoadFirstScene(); !loaded) {
        std::fprintf(stderr, "tennis play: %s\n", loaded.error().c_str());
        return 1;
    }
    if (recorder) {
        // The header was made before the console was decided on, so the flag is filled in here;
        // ReplayWorld reads it to add the same window to a replay.
        recorder->header().console = withConsole;
        recorder->Start(*game.host);
    }
    using clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    double firstFrame = -1;
    std::clock_t cpuStart = std::clock();
    auto loopStart = clock::now();
    int exitCode = 0;
    while (!stop && !game.view.input().quitRequested() && !game.host->runtime().quitDelivered()) {
        auto now = clock::now();
        // With a bot the host reads the bot and not the window, and nothing else in this loop
        // would notice a close.
        if (player) game.view.input().Poll();  // the window's events: its close button
        if (auto stepped = game.host->Frame(); !stepped) {
            std::fprintf(stderr, "tennis play: %s\n", stepped.error().c_str());
            exitCode = 1;
            break;
        }
        auto done = clock::now();
        if (firstFrame < 0) firstFrame = std::chrono::duration<double>(done - startedAt).count();
        if (benchFrames > 0) {
            frameMs.push_back(std::chrono::duration<double, std::milli>(done - now).count());
            if (int(frameMs.size()) >= benchFrames) break;
        }
        if (seconds > 0 && std::chrono::duration<double>(done - startedAt).count() >= seconds) break;
    }
    if (benchFrames > 0) game.view.FinishDrawing();  // frames still queued are part of the run
    // std::clock counts the CPU time of the whole process, work on other threads included.
    double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    double wall = std::chrono::duration<double>(clock::now() - loopStart).count();
    // Recording stops while the host is still up and is saved after the shutdown. A failed frame
    // does not skip this: the session up to then is still written.
    if (recorder) recorder->Stop();
    game.host->Shutdown();
    if (recorder)
        if (auto saved = recorder->Save(record); !saved) {
            std::fprintf(stderr, "tennis play: the session was not recorded: %s\n", saved.error().c_str());
            // The message is printed either way, but a recording that was not asked for may fail
            // without failing the play.
            if (recordAsked) exitCode = 1;
        }
    if (benchFrames > 0 && !frameMs.empty()) {
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        // Picks the nearest index in the sorted times. With 100 frames the median is 0.5 * 99 +
        // 0.5 = 50, and the 99th percentile 98.51, cut to index 98. The test for an empty frameMs
        // keeps size() - 1 from wrapping.
        auto pct = [&](double p) { return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5))]; };
        std::printf("frames %zu, %.1f frames per second, median %.2f ms, 99th percentile %.2f ms, "
                    "%.1f frames per CPU-second, first frame after %.3f s\n",
                    frameMs.size(), wall > 0 ? double(frameMs.size()) / wall : 0.0, pct(0.5), pct(0.99),
                    cpu > 0 ? double(frameMs.size()) / cpu : 0.0, firstFrame);
    }
    return exitCode;
}

namespace {
// Holds two modes: scene goes with frames, bot and seed, replay with frame and anyway. frames is
// how many to play before the picture; frame is the number, counted from 1, of the one to draw.
struct ScreenshotOptions {
    std::string scene, out, size = "540x960";
    int frames = 60;
    bool bot = false;
    uint64_t seed = 1;  // as `tennis sim`: a picture without --seed is the same on every run
    std::string replay;
    int frame = 1;
    bool anyway = false;
};

bool WritePicture(const std::shared_ptr<engine::Texture2D>& picture, const std::string& out) {
    if (!picture) {
        std::fprintf(stderr, "tennis screenshot: nothing was drawn\n");
        return false;
    }
    auto png = picture->EncodeToPNG();
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Closing before the test flushes what is still buffered, so a full disk shows up as a failed
    // stream; a file that could not be opened fails the same test.
    file.close();
    if (!file) std::fprintf(stderr, "tennis screenshot: cannot write %s\n", out.c_str());
    return bool(file);
}

// Frame N of a replay, drawn as the window showed it.
int ReplayScreenshot(const ScreenshotOptions& opt, int w, int h) {
    auto fail = [](const std::string& error) {
        std::fprintf(stderr, "tennis screenshot: %s\n", engine::Printable(error).c_str());
        return 1;
    };
    auto file = engine::ReplayFile::Read(opt.replay);
    if (!file) return fail(file.error());
    // The option's range check keeps frame at 1 or more, so the cast cannot wrap. The count has to
    // be read before file is moved into replay.
    if (size_t(opt.frame) > file->frames.size())
        return fail(opt.replay + ": --frame " + std::to_string(opt.frame) + ", and the replay has " +
                    std::to_string(file->frames.size()) + " frames");
    SessionReplayer replay(std::move(*file));
    if (std::string refusal = replay.Refusal(); !refusal.empty() && !opt.anyway)
        return fail(opt.replay + ": " + refusal + " (--anyway draws it all the same)");
    engine::Log::SetEchoToStderr(false);
    RegisterAllTypes();
    render::Window::Options options{.width = w, .height = h, .visible = false, .resizable = false};
    std::shared_ptr<engine::Texture2D> picture;
    {
        WindowedGame game;
        auto started = game.Open(options, replay.input(), 0);
        if (started) started = replay.Start(*game.host, ReplayWorld(replay));
        // With --frame 3 the loop steps at frame() 0, 1 and 2 and asks for the capture just before
        // the last of these. started carries a failure out of the loop.
        while (started && replay.frame() < size_t(opt.frame)) {
            if (replay.frame() + 1 == size_t(opt.frame)) game.view.CaptureNextFrame();
            started = replay.Step(*game.host);
        }
        if (!started) return fail(started.error());
        // Taken while the view still exists; the shared texture outlives the block, so the PNG is
        // written with the window already gone.
        picture = game.view.TakeCapture();
    }
    if (!WritePicture(picture, opt.out)) return 1;
    std::printf("%s: %s, frame %d of %zu, %dx%d\n", opt.out.c_str(), opt.replay.c_str(), opt.frame, replay.frames(), w, h);
    return 0;
}
}  // namespace

void AddScreenshotCommand(CLI::App& app, AppContext& ctx) {
    auto opt = std::make_shared<ScreenshotOptions>();  // lives as long as the commands' callbacks
    auto* shot = app.add_subcommand("screenshot", "Render a scene to a PNG (offscreen, or under Xvfb)");
    ctx.buildSettingsReaders.insert(shot);
    shot->add_option("--scene", opt->scene, "Scene of the build list");
    shot->add_option("--frames", opt->frames, "Frames to play before the picture (1/60 s each)")->check(CLI::Range(1, 100000));
    shot->add_flag("--bot", opt->bot, "A bot plays through the pointer meanwhile");
    shot->add_option("--out", opt->out, "The PNG to write")->required();
    shot->add_option("--size", opt->size, "Picture size, WIDTHxHEIGHT");
    shot->add_option("--seed", opt->seed, "Seed of the game's generator and the bot's (default 1)")->check(SeedNumber());
    shot->add_option("--replay", opt->replay, "Draw a frame of this replay instead of a scene");
    shot->add_option("--frame", opt->frame, "With --replay: the frame to draw (1 is the first)")->check(CLI::Range(1, 1 << 24));
    shot->add_flag("--anyway", opt->anyway, "With --replay: draw a replay of another build all the same");
    shot->callback([&ctx, opt] {
        // The two are equal when both are missing and when both are given. Either is a usage error
        // with exit code 2, while failures to run give 1.
        if (opt->scene.empty() == opt->replay.empty()) {
            std::fprintf(stderr, "tennis screenshot: give --scene or --replay\n");
            return void(ctx.exitCode = 2);
        }
        if (!UseBuildSettings(ctx, "screenshot")) return void(ctx.exitCode = 1);
        int w = 0, h = 0;
        if (!ParseSize(opt->size, w, h)) {
            std::fprintf(stderr, "tennis screenshot: --size '%s' is not WIDTHxHEIGHT between 16 and 8192\n", opt->size.c_str());
            ctx.exitCode = 2;
            return;
        }
        // The picture's place is checked before the frames are played, not after.
        auto folder = std::filesystem::absolute(opt->out).parent_path();
        if (auto writable = engine::OutsideFile::CheckWritable(opt->out); !writable) {
            std::fprintf(stderr, "tennis screenshot: --out %s\n", writable.error().c_str());
            return void(ctx.exitCode = 1);
        }
        if (access(folder.c_str(), W_OK) != 0) {
            std::fprintf(stderr, "tennis screenshot: --out: cannot write in %s\n", folder.string().c_str());
            return void(ctx.exitCode = 1);
        }
        if (!opt->replay.empty()) return void(ctx.exitCode = ReplayScreenshot(*opt, w, h));
        // A picture never touches the player's own save: without --data-dir it uses a scratch folder.
        std::filesystem::path scratch;
        // Removes the scratch folder on each return below. It holds a reference, so it sees the
        // path assigned later; with --data-dir the path stays empty and that folder is left alone.
        // Declared before the game, it is destroyed after it.
        struct RemoveScratch {
            std::filesystem::path& path;
            ~RemoveScratch() {
                std::error_code ec;
                if (!path.empty()) std::filesystem::remove_all(path, ec);
            }
        } removeScratch{scratch};
        if (ctx.dataDir.empty()) {
            auto made = ScratchFolder::Make("tennis-screenshot");
            if (!made) {
                std::fprintf(stderr, "tennis screenshot: %s\n", made.error().c_str());
                return void(ctx.exitCode = 1);
            }
            scratch = *made;
            engine::Application::Init(scratch.string());
        } else {
            engine::Application::Init(ctx.dataDir);
        }
        engine::Log::SetEchoToStderr(false);
        RegisterAllTypes();
        // still and player live outside the game's block because the host is given just their
        // address.
        engine::ScriptedInput still;
        engine::InputSource* pointer = &still;
        std::unique_ptr<PointerBot> player;
        if (opt->bot) {
            player = std::make_unique<PointerBot>(opt->seed, 1.0, 1.0f / 60.0f);
            pointer = player.get();
        }
        render::Window::Options options{.width = w, .height = h, .visible = false, .resizable = false};
        std::shared_ptr<engine::Texture2D> picture;
        {
            WindowedGame game;
            auto started = game.Open(options, *pointer, 1.0f / 60.0f);
            // The generator belongs to the host that Open makes, so seeding cannot come earlier;
            // it comes before the scene loads so that random choices made there already follow the
            // seed.
            if (started) engine::Random::Seed(opt->seed);  // the host's generator
            if (started) started = game.host->LoadFirstScene(opt->scene);
            if (!started) {
                std::fprintf(stderr, "tennis screenshot: %s\n", started.error().c_str());
                ctx.exitCode = 1;
                return;
            }
            for (int i = 0; i < opt->frames; ++i) {
                // With 60 frames the capture is asked for at i = 59. The option's range starts at
                // 1, so there is a last frame to ask for.
                if (i == opt->frames - 1) game.view.CaptureNextFrame();
                if (auto stepped = game.host->Frame(); !stepped) {
                    std::fprintf(stderr, "tennis screenshot: %s\n", stepped.error().c_str());
                    ctx.exitCode = 1;
                    return;
                }
            }
            picture = game.view.TakeCapture();
        }
        if (!WritePicture(picture, opt->out)) return void(ctx.exitCode = 1);
        std::printf("%s: %s, %dx%d, %d frames, seed %llu\n", opt->out.c_str(), opt->scene.c_str(), w, h, opt->frames,
                    (unsigned long long)opt->seed);
    });
}

// Returns what the replay reproduced, or why it could not be played. Esc or a closed window is not
// a failure: Finish then reports the frames played so far, and the caller tells the difference by
// done().
engine::Result<nlohmann::json> RunWindowedReplay(SessionReplayer& replay) {
    const auto& header = replay.file().header;
    render::Window::Options options;
    options.width = header.windowWidth;
    options.height = header.windowHeight;
    options.title = "Tennis replay";
    engine::Result<void> played;
    {
        WindowedGame game;
        // The frames' times come from the file; this loop only keeps their pace.
        played = game.Open(options, replay.input(), 0);
        if (!played) return engine::Failure{played.error() + " (--headless plays it without a window)"};
        game.host->AddSystem<render::AudioSystem>();
        played = replay.Start(*game.host, ReplayWorld(replay));
        std::fprintf(stderr,
                     "tennis replay: %zu frames. Space pauses, the right arrow steps one frame, D doubles the speed, "
                     "N jumps to the next point, Esc stops\n",
                     replay.frames());
        using clock = std::chrono::steady_clock;
        auto due = clock::now();
        bool paused = false, fast = false;
        // Keys as they are pressed: a tap shorter than a frame would not show in the keyboard's
        // state at the next frame. The window's pointer pumps the events; this only listens.
        std::vector<SDL_Scancode> keys;
        // Captures nothing, since SDL takes a plain function pointer; keys arrives through the
        // user pointer. Repeats are dropped, or holding Space would flip the pause over and over.
        auto listen = [](void* into, SDL_Event* e) {
            if (e->type == SDL_KEYDOWN && !e->key.repeat)
                static_cast<std::vector<SDL_Scancode>*>(into)->push_back(e->key.keysym.scancode);
            return 1;
        };
        SDL_AddEventWatch(listen, &keys);
        size_t skipTo = 0;  // the points count to run on to, as fast as frames draw; 0: none
        bool stop = false;
        while (played && !replay.done()) {
            keys.clear();
            game.view.input().Poll();  // the window's events: its keys and its close button
            if (game.view.input().quitRequested()) break;
            bool step = false;
            for (SDL_Scancode key : keys) {
                if (key == SDL_SCANCODE_ESCAPE) stop = true;
                if (key == SDL_SCANCODE_SPACE) paused = !paused;
                if (key == SDL_SCANCODE_D) fast = !fast;
                // With 4 points played N sets skipTo to 5, and pressed again before that point
                // ends it sets 5 once more, so taps do not add up. A pause is lifted, or it would
                // hold the skip back.
                if (key == SDL_SCANCODE_N) skipTo = replay.points() + 1, paused = false;
                if (key == SDL_SCANCODE_RIGHT) step = true;
            }
            if (stop) break;
            // The right arrow lets one frame past this test while paused stays set. Otherwise the
            // loop idles 10 ms at a time, still polling for keys, and moves due along so that the
            // pause is not caught up afterwards.
            if (paused && !step) {
                SDL_Delay(10);
                due = clock::now();
                continue;
            }
            // Read before Step, which moves frame() on: after the last frame the index would be
            // past the end of frames.
            const float dt = replay.file().frames[replay.frame()].frameTime;
            played = replay.Step(*game.host);
            if (skipTo > 0) {
                if (replay.points() >= skipTo) skipTo = 0;
                due = clock::now();
                continue;
            }
            // due grows from its own last value and not from the clock, so small oversleeps do not
            // add up. A frame of 1/60 s adds about 16.7 ms, or 8.3 ms when fast; just the wait is
            // halved, not the frame time the game sees.
            due += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(fast ? dt / 2.0 : dt));
            // A frame drawn late is not made up for by rushing the next ones.
            if (clock::now() > due + std::chrono::milliseconds(250)) due = clock::now();
            std::this_thread::sleep_until(due);
        }
        // Needs the same function and pointer as the add, and has to run before keys goes out of
        // scope, so leave the loop by break and not by return.
        SDL_DelEventWatch(listen, &keys);
        game.host->Shutdown();
        // While the host's run, with what its stand-ins received, is still there.
        if (played) return replay.Finish();
    }
    return engine::Failure{played.error()};
}
