#pragma once
#include "console/ILogProvider.h"

namespace Quill::GMConsole {

// Writes GMLogger's messages to the engine log at the matching level, where the console window
// and the log file see them.
class EngineLogProvider : public ILogProvider {
public:
    void Log(LogLevel type, const std::string& sender, const std::string& group, const std::string& message,
             const std::string& meta, const std::string& callStack) override;
};

}  // namespace Quill::GMConsole
