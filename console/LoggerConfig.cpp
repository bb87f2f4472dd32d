/*
 * Carries logger options from scene data into the settings all loggers share. Awake and LateUpdate
 * each fetch a copy, overwrite their own part and store it back, so neither resets what the other
 * wrote.
 */
#include "console/LoggerConfig.h"
#include "console/GMLogger.h"

namespace Quill::GMConsole {

void LoggerConfig::LogTypes::Fields(engine::FieldVisitor& f) {
    f("debug", debug);
    f("info", info);
    f("warn", warn);
    f("error", error);
    f("fatal", fatal);
}

void LoggerConfig::Format::Fields(engine::FieldVisitor& f) {
    f("dateTimeFormat", dateTimeFormat);
    f("sender", sender);
    f("datetime", datetime);
    f("type", type);
}

void LoggerConfig::Fields(engine::FieldVisitor& f) {
    f.Type("LoggerConfig");
    f("logTypes", logTypes);
    f("logFormat", logFormat);
    f("stackTrace", stackTrace);
    f("includeFilters", includeFilters);
    f("excludeFilters", excludeFilters);
}

void LoggerConfig::Awake() {
    GMLogger::Settings s = GMLogger::settings();
    // Packs the three switches into one flag value: sender and type without the date give 1 | 4 =
    // 5.
    s.logFormat = (logFormat.sender ? LogFormat::Sender : 0) | (logFormat.datetime ? LogFormat::DateTime : 0) |
                  (logFormat.type ? LogFormat::Type : 0);
    s.dateTimeFormat = logFormat.dateTimeFormat;
    s.includeFilters = includeFilters;
    s.excludeFilters = excludeFilters;
    GMLogger::SetSettings(s);
}

// Runs repeatedly, so a switch changed on this behaviour takes effect later, and a level set
// directly through SetSettings is overwritten here.
void LoggerConfig::LateUpdate() {
    GMLogger::Settings s = GMLogger::settings();
    s.debug = logTypes.debug;
    s.info = logTypes.info;
    s.warn = logTypes.warn;
    s.error = logTypes.error;
    s.fatal = logTypes.fatal;
    s.stackTrace = stackTrace;
    GMLogger::SetSettings(s);
}

}  // namespace Quill::GMConsole
