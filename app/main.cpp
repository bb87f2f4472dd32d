#include "app/Commands.h"
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    // Nothing that goes wrong below ends the process with a signal or an unexplained code.
    try {
        CLI::App app{"Tennis: the game, its simulator and the developer tools"};
        AppContext ctx;
        AddCommands(app, ctx);
        return RunCommandLine(app, ctx, {argv + 1, argv + argc});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tennis: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tennis: unexpected error\n");
    }
    return 1;
}
