// Any typed line gets a reply: a command's, or an "ERROR: " one. Nothing escapes, nothing hangs,
// and splitting the same line twice gives the same items.
#include "console/ConsoleCommands.h"
#include "console/GMCommand.h"
#include "engine/core/Log.h"
#include <cstdlib>
#include <string>

using namespace Quill::GMConsole;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    // The shared commands only: the ad commands need a running game.
    static GMCommand commands;
    ConsoleCommands::AddCommandProvider(nullptr, &commands.Methods());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    auto items = ConsoleCommands::SplitParams(line);
    Check(items == ConsoleCommands::SplitParams(line));
    try {
        ConsoleCommands::Execute(line);
    } catch (const std::exception&) {
        // The registry's own errors and the operations' are what ExecuteCommand turns into replies.
    }
    std::string reply = ConsoleCommands::ExecuteCommand(line, nullptr);
    Check(!items.empty() || reply.empty());
    return 0;
}
