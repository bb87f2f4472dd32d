#include "app/Commands.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

CLI::Option* AddOperandList(CLI::App* command, const std::string& name, std::vector<std::string>& into,
                            const std::string& description) {
    // A list option of CLI11 reads an argument wholly in brackets as a list in its own syntax,
    // unpacked recursively (so "[checkquality]" lost its brackets and 30,000 "[" overflowed the
    // stack). Declared as a run of single values, each argument is taken whole; the callback
    // keeps them as given, where CLI11's own conversion would read "{}" as an empty list.
    constexpr int many = CLI::detail::expected_max_vector_size;
    return command
        ->add_option(
            name,
            [&into](const CLI::results_t& given) {
                into = given;
                return true;
            },
            description)
        ->expected(many, many)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->type_name("TEXT")
        ->required();
}

namespace {

// The exit status of a command line that does not parse, as with most tools.
constexpr int kUsageError = 2;

CLI::App* Subcommand(CLI::App& at, const std::string& name) {
    for (auto* sub : at.get_subcommands([](CLI::App*) { return true; }))
        if (sub->get_name() == name) return sub;
    return nullptr;
}

// The option an argument names, looked up as CLI11 does: in the command, then in the ones it
// stands in; `inlineValue` when the argument carries its value ("--x=1", "-x1").
CLI::Option* NamedOption(const std::vector<CLI::App*>& chain, const std::string& arg, bool& inlineValue) {
    std::string name, rest;
    std::string key;
    if (CLI::detail::split_long(arg, name, rest)) {
        key = "--" + name;
        inlineValue = arg.find('=') != std::string::npos;
    } else if (CLI::detail::split_short(arg, name, rest)) {
        key = "-" + name;
        inlineValue = !rest.empty();
    } else {
        return nullptr;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto* option = (*it)->get_option_no_throw(key)) return option;
    return nullptr;
}

// What CLI11 is given. It takes an argument that begins with "-" for an option even when no
// option has that name, so "-inf" could not be a value: every argument that is neither a
// subcommand, a known option nor an option's value is an operand, and the operands go, in
// their order, behind one "--" at the end, where CLI11 reads operands only. `tennis` alone, or
// with global options only, plays; `tennis --data-dir sim` names a folder "sim" and plays.
std::vector<std::string> Arrange(CLI::App& app, const std::vector<std::string>& args) {
    std::vector<std::string> named, operands;
    std::vector<CLI::App*> chain{&app};
    bool onlyOperands = false, help = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyOperands) {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyOperands = true;
            continue;
        }
        if (operands.empty())
            if (CLI::App* sub = Subcommand(*chain.back(), arg)) {
                named.push_back(arg);
                chain.push_back(sub);
                continue;
            }
        bool inlineValue = false;
        CLI::Option* option = NamedOption(chain, arg, inlineValue);
        if (!option) {
            operands.push_back(arg);
            continue;
        }
        named.push_back(arg);
        help = help || option == chain.back()->get_help_ptr();
        // As CLI11 does, an option that takes a value takes the next argument, whatever it is.
        if (option->get_items_expected_min() > 0 && !inlineValue && i + 1 < args.size()) named.push_back(args[++i]);
    }
    if (chain.size() == 1 && !help) {
        std::vector<std::string> play{"play"};
        play.insert(play.end(), args.begin(), args.end());
        return Arrange(app, play);
    }
    if (!operands.empty()) {
        named.push_back("--");
        named.insert(named.end(), operands.begin(), operands.end());
    }
    return named;
}

// The command the line runs, the last subcommand parsed, and its name as typed ("prefs list").
const CLI::App* Chosen(const CLI::App& app, std::string& name) {
    const CLI::App* at = &app;
    while (!at->get_subcommands().empty()) {
        at = at->get_subcommands().front();
        name += (name.empty() ? "" : " ") + at->get_name();
    }
    return at;
}

}  // namespace

void CheckBuildSettingsRead(const CLI::App& app, const AppContext& ctx) {
    // A document given to a command that does not read it would be ignored without a word.
    std::string name;
    const CLI::App* command = Chosen(app, name);
    if (!ctx.buildSettings.empty() && !ctx.buildSettingsReaders.count(command))
        throw CLI::ValidationError("--build-settings", "'" + name + "' reads no build-settings document");
}

void AddCommands(CLI::App& app, AppContext& ctx) {
    auto given = CLI::Validator(
        [](std::string& text) { return text.empty() ? std::string("an empty value names nothing") : std::string(); }, "");
    app.add_option("--data-dir", ctx.dataDir, "Folder for the preference store, logs and caches")->check(given);
    app.add_option("--build-settings", ctx.buildSettings, "Build-settings document to use instead of the built-in one")
        ->check(given);
    app.require_subcommand(0, 1);
    app.fallthrough();
    app.parse_complete_callback([&app, &ctx] { CheckBuildSettingsRead(app, ctx); });

    AddPlayCommands(app, ctx);
    AddPrefsCommands(app, ctx);
    AddContentCommands(app, ctx);
    AddCryptCommands(app, ctx);
    AddServiceCommands(app, ctx);
    AddToolCommands(app, ctx);
    AddConsoleCommands(app, ctx);
    AddBalanceCommands(app, ctx);
    AddReplayCommands(app, ctx);
}

int RunCommandLine(CLI::App& app, AppContext& ctx, const std::vector<std::string>& args) {
    std::vector<std::string> arranged = Arrange(app, args);
    std::reverse(arranged.begin(), arranged.end());  // CLI11 takes its arguments reversed
    try {
        app.parse(arranged);
    } catch (const CLI::ParseError& e) {
        // Help is asked for; anything else is a mistake on the command line, said in one line.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        std::fprintf(stderr, "tennis: %s\n", e.what());
        return kUsageError;
    }
    return ctx.exitCode;
}
