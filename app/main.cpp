#include "app/Commands.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

CLI::Validator FiniteRange(double min, double max) {
    std::string range = "[" + CLI::detail::to_string(min) + " - " + CLI::detail::to_string(max) + "]";
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, v);
            if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
                return "'" + text + "' is not a finite number";
            if (v < min || v > max) return "'" + text + "' is not in the range " + range;
            return {};
        },
        "NUMBER in " + range);
}

CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            uint64_t v = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, v);
            if (text.empty() || ec != std::errc() || ptr != end)
                return "'" + text + "' is not a whole number from 0 to 18446744073709551615";
            return {};
        },
        "SEED");
}


namespace {

// The exit status of a command line that does not parse, as with most tools.
constexpr int kUsageError = 2;

// Where the command stands: the first word that is neither a global option nor its value.
// `tennis --data-dir sim` names a folder "sim" and plays.
size_t CommandPosition(const std::vector<std::string>& args) {
    size_t i = 0;
    while (i < args.size()) {
        const std::string& a = args[i];
        if (a == "--data-dir" || a == "--build-settings") i += 2;
        else if (a.rfind("--data-dir=", 0) == 0 || a.rfind("--build-settings=", 0) == 0) i += 1;
        else break;
    }
    return std::min(i, args.size());
}

int Run(int argc, char** argv) {
    CLI::App app{"Tennis: the game, its simulator and the developer tools"};
    AppContext ctx;
    app.add_option("--data-dir", ctx.dataDir, "Folder for the preference store, logs and caches");
    app.add_option("--build-settings", ctx.buildSettings, "Build-settings document to use instead of the built-in one");
    app.require_subcommand(0, 1);
    app.fallthrough();

    AddPlayCommands(app, ctx);
    AddPrefsCommands(app, ctx);
    AddContentCommands(app, ctx);
    AddCryptCommands(app, ctx);
    AddServiceCommands(app, ctx);
    AddToolCommands(app, ctx);
    AddConsoleCommands(app, ctx);
    AddBalanceCommands(app, ctx);

    // `tennis` alone, or with only global options, plays.
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t at = CommandPosition(args);
    bool hasCommand = false;
    if (at < args.size())
        for (auto* sub : app.get_subcommands([](CLI::App*) { return true; }))
            if (args[at] == sub->get_name()) hasCommand = true;
    bool help = at < args.size() && (args[at] == "--help" || args[at] == "-h");
    if (!hasCommand && !help) args.insert(args.begin() + std::ptrdiff_t(at), "play");
    std::reverse(args.begin(), args.end());  // CLI11 takes its arguments reversed
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        // Help is asked for; anything else is a mistake on the command line, said in one line.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        std::fprintf(stderr, "tennis: %s\n", e.what());
        return kUsageError;
    }
    return ctx.exitCode;
}

} // namespace

int main(int argc, char** argv) {
    // Nothing that goes wrong below ends the process with a signal or an unexplained code.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tennis: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tennis: unexpected error\n");
    }
    return 1;
}
