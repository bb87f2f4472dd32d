// The whole `tennis` command line as the parser sees it, from any bytes: the input is cut at
// each NUL into arguments. Every command is declared as the executable declares it, but none
// runs: the parse stops where the command would start. It ends in a command chosen, help, or
// a usage error (exit 2), never a crash; and what a command would receive as operands is made
// of the arguments as typed, in their order (no argument unpacked as a list, or rewritten).
#include "FuzzSupport.h"
#include "app/Commands.h"
#include "engine/core/Log.h"

using fuzz::Check;

namespace {
CLI::App* app = nullptr;
AppContext* ctx = nullptr;

// Thrown once the line is read and checked, where the command would start.
struct Parsed {
    const CLI::App* command;
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    app = new CLI::App("tennis");
    ctx = new AppContext;
    AddCommands(*app, *ctx);
    app->parse_complete_callback([] {
        CheckBuildSettingsRead(*app, *ctx);
        const CLI::App* at = app;
        while (!at->get_subcommands().empty()) at = at->get_subcommands().front();
        throw Parsed{at};
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string_view rest = fuzz::Text(data, size);
    for (size_t cut; (cut = rest.find('\0')) != std::string_view::npos; rest.remove_prefix(cut + 1))
        args.emplace_back(rest.substr(0, cut));
    args.emplace_back(rest);
    if (args.size() > 64) return 0;
    app->clear();
    ctx->exitCode = 0;
    ctx->dataDir.clear();
    ctx->buildSettings.clear();
    const CLI::App* command = nullptr;
    try {
        int code = RunCommandLine(*app, *ctx, args);
        Check(code == 0 || code == 2);  // help, or a usage error
    } catch (const Parsed& parsed) {
        command = parsed.command;
    }
    if (!command) return 0;
    // The operands the command is given, each one argument as typed, in the order typed.
    size_t at = 0;
    for (const CLI::Option* option : command->get_options([](const CLI::Option* o) { return o->get_positional(); }))
        for (const std::string& operand : option->results()) {
            while (at < args.size() && args[at] != operand) ++at;
            Check(at < args.size());
            ++at;
        }
    return 0;
}
