/*
 * Receives finished log lines; GMLogger calls Log without holding its lock, so calls from several
 * threads may overlap.
 */
#pragma once
#include "console/LogLevel.h"
#include <string>

namespace Quill::GMConsole {

// Where GMLogger's finished messages go.
class ILogProvider {
public:
    virtual ~ILogProvider() = default;
    virtual void Log(LogLevel type, const std::string& sender, const std::string& group, const std::string& message,
                     const std::string& meta, const std::string& callStack) = 0;
};

}  // namespace Quill::GMConsole
