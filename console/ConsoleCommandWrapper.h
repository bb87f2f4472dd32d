#pragma once
#include <string>

namespace Quill::GMConsole {

// A command nested in a command line with brackets; it runs first and its reply takes its place.
struct ConsoleCommandWrapper {
    std::string command;
    bool operator==(const ConsoleCommandWrapper&) const = default;
};

}  // namespace Quill::GMConsole
