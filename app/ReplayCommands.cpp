// Recorded play sessions played again: headless, as fast as it goes, with what they reproduced;
// or in the window at their own pace.
#include "app/Commands.h"
#include "app/TypeRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/Printable.h"
#include "sim/SessionOutcome.h"
#include "sim/SessionReplayer.h"
#include <cstdio>
#include <iostream>
#include <memory>

// An empty path means that nothing is to be recorded, which is no error. When this returns false
// the reason is already printed.
bool CheckReplayPath(const std::string& path, const char* command) {
    if (path.empty()) return true;
    if (auto writable = engine::OutsideFile::CheckWritable(path); !writable) {
        std::fprintf(stderr, "tennis %s: --record %s\n", command, writable.error().c_str());
        return false;
    }
    return true;
}

// Headless, windowed and screenshot replays share this choice, so they all add the console window
// just when the recording had it. An empty function means nothing to add. The lambda captures
// nothing, so it may outlive replay.
std::function<void(engine::Runtime&)> ReplayWorld(const SessionReplayer& replay) {
    if (!replay.file().header.console) return {};
    return [](engine::Runtime& runtime) { AddConsoleWindow(runtime); };
}

namespace {

struct ReplayOptions {
    std::string file;
    bool headless = false, anyway = false, json = false;
};

// What a replay reproduced, for people: the points, the score, the store's writes, the
// analytics back ends' calls, and whether it is what the recording saw.
void PrintOutcome(const nlohmann::json& replayed, const nlohmann::json& recorded, bool whole,
                  const std::vector<std::string>& differences) {
    auto text = [](const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); };
    // operator[] on a const document cannot add an absent member, so replayed must hold each
    // member read here. recorded may lack its digest and is read through value() with a default.
    std::cout << "frames: " << replayed["frames"] << "\n";
    std::cout << "points: " << replayed["points"].size() << "\n";
    for (auto& p : replayed["points"])
        std::cout << "  match " << p["match"] << ": " << text(p["winner"]) << " (" << text(p["score"]) << ")\n";
    std::cout << "final score: " << engine::Printable(text(replayed["finalScore"])) << "\n";
    std::cout << "store writes: " << replayed["writes"].size() << "\n";
    for (auto& w : replayed["writes"]) std::cout << "  " << engine::Printable(text(w[0]) + " = " + text(w[1])) << "\n";
    std::cout << "analytics:";
    for (auto& [backend, calls] : replayed["analytics"].items()) std::cout << " " << backend << " " << calls.size();
    std::cout << " calls\n";
    std::cout << "digest " << text(replayed["digest"]);
    // whole is asked first: a replay stopped early also has an empty list of differences, and
    // would otherwise be reported as the same as the recording.
    if (!whole) std::cout << " (of the frames played)\n";
    else if (differences.empty()) std::cout << ": the same as the recording's\n";
    else
        std::cout << ": the recording's was " << engine::Printable(text(recorded.value("digest", nlohmann::json("none"))))
                  << "\n";
    for (auto& d : differences) std::cout << "  " << engine::Printable(d) << "\n";
}

}  // namespace

void AddReplayCommands(CLI::App& app, AppContext& ctx) {
    auto* cmd = app.add_subcommand("replay", "Play a recorded session again, in the window or headless");
    auto opt = std::make_shared<ReplayOptions>();  // lives as long as the command's callback
    ctx.buildSettingsReaders.insert(cmd);
    cmd->add_option("file", opt->file, "The replay file")->required();
    cmd->add_flag("--headless", opt->headless, "No window: as fast as it goes, then what it reproduced");
    cmd->add_flag("--anyway", opt->anyway, "Play a replay of another build or other build settings all the same");
    cmd->add_flag("--json", opt->json, "One JSON document of what it reproduced");
    cmd->callback([&ctx, opt] {
        auto fail = [&ctx](const std::string& error) {
            std::fprintf(stderr, "tennis replay: %s\n", engine::Printable(error).c_str());
            ctx.exitCode = 1;
        };
        // Settings, file and refusal are dealt with before a host is made, so these failures end
        // with exit code 1 and no game started.
        if (!UseBuildSettings(ctx, "replay")) return void(ctx.exitCode = 1);
        auto file = engine::ReplayFile::Read(opt->file);
        if (!file) return fail(file.error());
        // The file is moved into replay, so from here on its header and frames are reached through
        // replay.
        SessionReplayer replay(std::move(*file));
        // --anyway overrides this refusal alone; a file that cannot be read has already failed
        // above.
        if (std::string refusal = replay.Refusal(); !refusal.empty() && !opt->anyway)
            return fail(opt->file + ": " + refusal + " (--anyway plays it all the same)");
        // Registered before either way of running makes its host, because a host copies the
        // process's context when it is made.
        RegisterAllTypes();
        engine::Log::SetEchoToStderr(false);
        auto replayed = opt->headless ? replay.RunHeadless(ReplayWorld(replay)) : RunWindowedReplay(replay);
        if (!replayed) return fail(opt->file + ": " + replayed.error());
        // A window closed before the end shows what was played so far; there is nothing to compare.
        const bool whole = replay.done();
        if (!whole) std::fprintf(stderr, "tennis replay: stopped at frame %zu of %zu\n", replay.frame(), replay.frames());
        // Closed at frame 120 of 600, the list stays empty, matches is false in the JSON, and the
        // exit code is left as it was.
        auto differences = whole ? SessionOutcome::Differences(replay.recorded(), *replayed) : std::vector<std::string>{};
        if (opt->json) {
            nlohmann::json out = *replayed;
            out["recordedDigest"] = replay.recorded().value("digest", "");
            out["whole"] = whole;
            out["matches"] = whole && differences.empty();
            out["differences"] = differences;
            std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            PrintOutcome(*replayed, replay.recorded(), whole, differences);
        }
        // Played, but not as recorded: what a regression test of play looks for.
        if (!differences.empty()) ctx.exitCode = 3;
    });
}
