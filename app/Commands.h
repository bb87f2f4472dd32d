#pragma once
#include <CLI/CLI.hpp>
#include "engine/core/Result.h"
#include <atomic>
#include <nlohmann/json.hpp>
#include <functional>
#include <set>
#include <string>
#include <vector>

// What the global options say, shared by every subcommand.
struct AppContext {
    std::string dataDir;        // --data-dir; empty means the XDG data home
    std::string buildSettings;  // --build-settings; empty means the asset's own
    int exitCode = 0;
    // The commands that read the build-settings document; the others refuse one.
    std::set<const CLI::App*> buildSettingsReaders;
};

// Every command of the executable, and the global options.
void AddCommands(CLI::App& app, AppContext& ctx);
// Reads a command line (without the program's name) into `app` and runs the command it
// names; its exit status: 2 when the line does not parse, said in one line. Operands (the
// arguments that are neither options nor their values) reach the command as typed, even
// those that begin with "-" or stand in brackets.
int RunCommandLine(CLI::App& app, AppContext& ctx, const std::vector<std::string>& args);
// Run once the line is read, before the command: a build-settings document given to a command
// that does not read it is a usage error (CLI::ValidationError).
void CheckBuildSettingsRead(const CLI::App& app, const AppContext& ctx);
// A required list of operands, `into` holding each as typed.
CLI::Option* AddOperandList(CLI::App* command, const std::string& name, std::vector<std::string>& into,
                            const std::string& description);

// Each adds its subcommands to the executable; a callback sets ctx.exitCode.
void AddPlayCommands(CLI::App& app, AppContext& ctx);       // play, sim
void AddPrefsCommands(CLI::App& app, AppContext& ctx);      // prefs
void AddContentCommands(CLI::App& app, AppContext& ctx);    // midi, notes, content
void AddCryptCommands(CLI::App& app, AppContext& ctx);      // crypt
void AddServiceCommands(CLI::App& app, AppContext& ctx);    // analytics
void AddToolCommands(CLI::App& app, AppContext& ctx);       // timeserver, screenshot
void AddTimeServerCommand(CLI::App& app, AppContext& ctx);  // timeserver, called by AddToolCommands
void AddConsoleCommands(CLI::App& app, AppContext& ctx);    // console
void AddBalanceCommands(CLI::App& app, AppContext& ctx);    // balance, balance-worker
void AddReplayCommands(CLI::App& app, AppContext& ctx);     // replay

namespace engine {
class Runtime;
}
// The developer console's window in the game: wanted with --console or the preference
// "console.enabled" (on by default in debug builds), read in the running host's store.
bool ConsoleWindowWanted(bool requested);
void AddConsoleWindow(engine::Runtime& runtime);

// `tennis screenshot`; and the windowed game of `tennis play` (its exit code); `console` is
// --console, `bot` --bot.
void AddScreenshotCommand(CLI::App& app, AppContext& ctx);
// `record`: the replay file the session is recorded into; empty: none. A recording that cannot
// be written is said in one line, and fails the command when it was asked for (`recordAsked`).
int RunWindowedPlay(AppContext& ctx, double seconds, int benchFrames, bool console, bool bot, const std::atomic<bool>& stop,
                    const std::string& record, bool recordAsked);
// A replay in the window at its own pace, with keys to pause, step, speed up and skip ahead;
// what it did (stopped early: so far).
class SessionReplayer;
engine::Result<nlohmann::json> RunWindowedReplay(SessionReplayer& replay);
// What a replay's game had beside its scenes (the console's window), for SessionReplayer::Start.
std::function<void(engine::Runtime&)> ReplayWorld(const SessionReplayer& replay);

// A number option checked where it enters: written plainly (no spaces), finite, and within
// [min, max]; CLI11's own range check lets NaN through.
CLI::Validator FiniteRange(double min, double max);
// A seed of the engine's generator: plain decimal digits that fit in 64 bits. CLI11 alone wraps
// "-1" round and reads "" as 0.
CLI::Validator SeedNumber();

// A replay file to be written (--record), checked before the session is played: empty, or a
// file that can be written; otherwise one line, and false.
bool CheckReplayPath(const std::string& path, const char* command);

// Puts the document of --build-settings in place of the asset's own once it reads as a JSON
// object; otherwise says why in one line and returns false.
bool UseBuildSettings(const AppContext& ctx, const char* command);
