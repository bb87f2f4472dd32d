#pragma once
#include "console/CmdMethodInfo.h"
#include "console/ConsoleItem.h"
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Quill::GMConsole {

// The current context's registry of console commands and their small command language: words,
// quoted texts, [nested commands] and (groups). Main thread only.
class ConsoleCommands {
public:
    using Overloads = std::vector<CmdMethodInfo>;

    // Lower-case command name to its overloads, in registration order.
    static std::map<std::string, Overloads>& consoleMethods();

    // Registers the provider's operations under the lower-case form of their names: with an
    // instance every one of them, without one only the shared ones of `methods`. The provider
    // and its method list must outlive the registry's use of them.
    static void AddCommandProvider(CommandProvider* instance, const std::vector<MethodInfo>* methods = nullptr);

    // Every name's overloads, sorted by the name of the first operation under the current
    // locale's collation.
    static std::vector<const Overloads*> GetAllCommands();
    static const Overloads* GetCommand(const std::string& cmd);
    static std::string GetAllCommandHelps();
    static std::string GetCommandHelp(const std::string& cmd);

    // The reply of a command line; throws ConsoleCommandException for an unknown command or
    // unmatched parameters, and lets an operation's own error through.
    static std::string Execute(const std::string& command, CommandProvider* instance = nullptr);
    // Execute, with every error as the reply "ERROR: " + its message.
    static std::string ExecuteCommand(const std::string& cmd, CommandProvider* instance);
    // Logs "Execute:" + cmd first.
    static std::string ExecuteCommand(const std::string& cmd);

    static std::vector<ConsoleItem> SplitParams(std::string_view text);
    // Takes one item from the front of `rest` (trimmed) and leaves the trimmed remainder there.
    static ConsoleItem ParseCommandParameter(std::string_view& rest);
    // Converts items 1.. to the operation's parameters; all must convert and none be left over.
    static bool ParametersMatch(const MethodInfo& method, const std::vector<ConsoleItem>& items, std::vector<ConsoleValue>& args);

    // Nested commands deeper than this are refused, so that no typed line can exhaust the stack.
    static constexpr int kMaxNesting = 32;
};

}  // namespace Quill::GMConsole
