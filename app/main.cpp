#include "app/Commands.h"
#include <algorithm>
#include <cstdio>
#include <vector>

void AddNotBuilt(CLI::App& app, AppContext& ctx, const std::string& name, const std::string& description) {
    auto* sub = app.add_subcommand(name, description + " (not built yet)");
    sub->allow_extras();
    sub->callback([&ctx, name] {
        std::fprintf(stderr, "tennis %s: not built yet\n", name.c_str());
        ctx.exitCode = 2;
    });
}

int main(int argc, char** argv) {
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

    // `tennis` alone, or with only global options, plays.
    std::vector<std::string> args(argv + 1, argv + argc);
    bool hasCommand = false;
    for (auto* sub : app.get_subcommands([](CLI::App*) { return true; }))
        for (auto& a : args)
            if (a == sub->get_name()) hasCommand = true;
    if (!hasCommand && std::find(args.begin(), args.end(), "--help") == args.end() &&
        std::find(args.begin(), args.end(), "-h") == args.end())
        args.push_back("play");
    std::reverse(args.begin(), args.end());  // CLI11 takes its arguments reversed
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return ctx.exitCode;
}
