#pragma once
// The executable's command line with the subcommands a target runs, in process and with
// standard output captured. It is built once for the process, as main builds it once: building
// CLI11's parser is most of the cost of a short command, and it is the same every time. A
// later parse keeps the values that an earlier one bound to options it now leaves out, so
// a target gives every option of the commands it runs each time.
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

class CommandLine {
public:
    template <class AddCommands>
    explicit CommandLine(AddCommands add) {
        _app.add_option("--data-dir", _ctx.dataDir);
        _app.require_subcommand(0, 1);
        _app.fallthrough();
        add(_app, _ctx);
    }

    CommandResult Run(const std::string& dataDir, std::vector<std::string> args) {
        _app.clear();
        _ctx.exitCode = 0;
        args.insert(args.begin(), {"--data-dir", dataDir});
        std::reverse(args.begin(), args.end());  // CLI11 takes its arguments reversed
        std::ostringstream out;
        auto* old = std::cout.rdbuf(out.rdbuf());
        CommandResult r;
        try {
            _app.parse(args);
            r.exitCode = _ctx.exitCode;
        } catch (const CLI::ParseError& e) {
            r.exitCode = e.get_exit_code() ? e.get_exit_code() : 1;
        }
        std::cout.rdbuf(old);
        r.out = out.str();
        return r;
    }

private:
    CLI::App _app{"tennis"};
    AppContext _ctx;
};

}  // namespace fuzz
