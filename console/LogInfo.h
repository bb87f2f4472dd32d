#pragma once
#include "engine/core/Log.h"
#include <string>

namespace Quill::GMConsole {

// One captured engine log message.
struct LogInfo {
    std::string logString;
    std::string logTrace;
    engine::LogType logType = engine::LogType::Log;
};

}  // namespace Quill::GMConsole
