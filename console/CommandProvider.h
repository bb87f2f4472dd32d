#pragma once
#include "console/ConsoleValue.h"
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quill::GMConsole {

class CommandProvider;

// One parameter of a command's operation.
struct ParamInfo {
    ParamType type;
    std::string name;
};

// One operation of a provider as the registry calls it: what reflection would tell about a
// public method, declared by the provider itself.
struct MethodInfo {
    std::string name;
    std::vector<ParamInfo> parameters;
    std::string description;  // the description annotation
    std::string detail;       // the detail annotation
    bool isStatic = false;    // shared: called without a provider object
    // Runs the operation on `self` (nullptr for a shared one) with converted arguments; the
    // reply text, or nothing for an operation that gives none. May throw.
    std::function<std::optional<std::string>(CommandProvider* self, const std::vector<ConsoleValue>& args)> invoke;
};

// A class whose public operations are console commands. It lists them in declaration order.
class CommandProvider {
public:
    virtual ~CommandProvider() = default;
    virtual const std::vector<MethodInfo>& Methods() const = 0;
};

}  // namespace Quill::GMConsole
