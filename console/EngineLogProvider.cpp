/*
 * Folds five console levels into three engine ones, Debug joining Info and Fatal joining Error;
 * the message and call stack are passed on, while the sender, group and meta arguments are
 * dropped.
 */
#include "console/EngineLogProvider.h"
#include "engine/core/Log.h"

namespace Quill::GMConsole {

void EngineLogProvider::Log(LogLevel type, const std::string&, const std::string&, const std::string& message, const std::string&,
                            const std::string& callStack) {
    switch (type) {
    case LogLevel::Debug:
    case LogLevel::Info: engine::Log::Write(engine::LogType::Log, message, callStack); break;
    case LogLevel::Warn: engine::Log::Write(engine::LogType::Warning, message, callStack); break;
    case LogLevel::Error:
    case LogLevel::Fatal: engine::Log::Write(engine::LogType::Error, message, callStack); break;
    }
}

}  // namespace Quill::GMConsole
