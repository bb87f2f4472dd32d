#pragma once
#include "engine/core/Behaviour.h"
#include <string>
#include <vector>

namespace Quill::GMConsole {

// GMLogger's settings as scene data: the format, date format and filter lists are copied into
// the logger when the behaviour is created, the level switches and the stack-trace switch after
// every frame's updates.
class LoggerConfig : public engine::Behaviour {
public:
    struct LogTypes {
        bool debug = true, info = true, warn = true, error = true, fatal = true;
        void Fields(engine::FieldVisitor& f);
    };
    struct Format {
        std::string dateTimeFormat = "dd/MM/yy hh:mm";
        bool sender = true, datetime = true, type = true;
        void Fields(engine::FieldVisitor& f);
    };

    LogTypes logTypes;
    Format logFormat;
    bool stackTrace = false;
    std::vector<std::string> includeFilters;
    std::vector<std::string> excludeFilters;

    void Fields(engine::FieldVisitor& f) override;
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Quill::GMConsole
