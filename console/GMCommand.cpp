#include "console/GMCommand.h"
#include "console/CommandMethods.h"
#include "console/ConsoleCommands.h"
#include "engine/platform/Application.h"

namespace Quill::GMConsole {

const std::vector<MethodInfo>& GMCommand::Methods() const {
    static const std::vector<MethodInfo> methods =
        CommandMethods<GMCommand>()
            .Static("Help", static_cast<std::string (*)()>(&GMCommand::Help), {}, "Display all available command")
            .Static("Help", static_cast<std::string (*)(const std::string&)>(&GMCommand::Help), {"command"}, "Display a specific command")
            .Static("Quality", &GMCommand::Quality, {"value"}, "Change current quality settings.",
                    "Params> 0: Fastest, 1: Fast, 2: Simple, 3: Good, 4: Beautiful, 5: Fantastic.")
            .Static("CheckQuality", &GMCommand::CheckQuality, {}, "Get current quality settings.")
            .list;
    return methods;
}

std::string GMCommand::Help() { return ConsoleCommands::GetAllCommandHelps(); }

std::string GMCommand::Help(const std::string& command) { return ConsoleCommands::GetCommandHelp(command); }

std::string GMCommand::Quality(int32_t value) {
    engine::QualitySettings::SetQualityLevel(value);
    return "Quality now set to: " + CheckQuality();
}

std::string GMCommand::CheckQuality() {
    int level = engine::QualitySettings::GetQualityLevel();
    return engine::QualitySettings::names().at(level) + " (" + std::to_string(level) + ")";
}

} // namespace Quill::GMConsole
