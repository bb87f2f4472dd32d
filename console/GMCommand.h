#pragma once
#include "console/CommandProvider.h"
#include <string>

namespace Quill::GMConsole {

// The built-in commands: help, the quality level, and driving the ad manager by hand.
class GMCommand : public CommandProvider {
public:
    const std::vector<MethodInfo>& Methods() const override;

    static std::string Help();
    static std::string Help(const std::string& command);
    static std::string Quality(int32_t value);
    static std::string CheckQuality();
};

} // namespace Quill::GMConsole
