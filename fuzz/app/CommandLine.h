#pragma once
// Runs the executable's subcommands in process, as main does, with standard output captured.
#include "app/Commands.h"
#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fuzz {

struct CommandResult {
    int exitCode = 0;
    std::string out;
};

template <class AddCommands>
CommandResult RunCommand(AddCommands add, const std::string& dataDir, std::vector<std::string> args) {
    CLI::App app{"tennis"};
    AppContext ctx;
    app.add_option("--data-dir", ctx.dataDir);
    app.require_subcommand(0, 1);
    app.fallthrough();
    add(app, ctx);
    args.insert(args.begin(), {"--data-dir", dataDir});
    std::reverse(args.begin(), args.end());  // CLI11 takes its arguments reversed
    std::ostringstream out;
    auto* old = std::cout.rdbuf(out.rdbuf());
    CommandResult r;
    try {
        app.parse(args);
        r.exitCode = ctx.exitCode;
    } catch (const CLI::ParseError& e) {
        r.exitCode = e.get_exit_code() ? e.get_exit_code() : 1;
    }
    std::cout.rdbuf(old);
    r.out = out.str();
    return r;
}

} // namespace fuzz
