#pragma once
#include <stdexcept>
#include <string>

namespace Quill::GMConsole {

// The one error kind the command registry turns into an "ERROR: " reply of its own.
class ConsoleCommandException : public std::runtime_error {
public:
    explicit ConsoleCommandException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Quill::GMConsole
