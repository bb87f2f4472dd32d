#include "app/Commands.h"
#include "meta/MetaSettings.h"
#include "meta/TimeServer.h"
#include <csignal>
#include <cstdio>
#include <memory>
#include <pthread.h>

void AddTimeServerCommand(CLI::App& app, AppContext& ctx) {
    auto* cmd = app.add_subcommand("timeserver", "The time endpoint the daily reward asks, on 127.0.0.1");
    struct Options {
        int port = MetaSettings::defaultTimeServerPort;
        int64_t offset = 0;
    };
    // Lives as long as the command, which holds the callback.
    auto opt = std::make_shared<Options>();
    cmd->add_option("--port", opt->port, "Port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
    // Ten years either way is more than any test of the waiting period needs.
    cmd->add_option("--offset-seconds", opt->offset, "Shift the time served by this many seconds")
        ->check(CLI::Range(int64_t(-315360000), int64_t(315360000)));
    cmd->callback([&ctx, opt] {
        // Ctrl+C and SIGTERM are waited for here, not handled: blocked before the server's
        // thread starts, they reach no other thread, and the server stops the moment one comes.
        sigset_t stops, before;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stops, &before);
        TimeServer server;
        if (std::string error = server.Start(opt->port, opt->offset); !error.empty()) {
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
            std::fprintf(stderr, "tennis timeserver: %s\n", error.c_str());
            ctx.exitCode = 1;
            return;
        }
        std::printf("serving the time on %s (Ctrl+C stops)\n", server.url().c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stops, &signal);
        server.Stop();
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    });
}
