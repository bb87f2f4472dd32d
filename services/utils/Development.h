#pragma once
#include "engine/core/ContextValue.h"
#include "engine/core/Log.h"
#include <string_view>

// The switchable development log most of the service layer writes through. The bootstrap sets
// it from the build settings; it starts on.
class Development {
    struct Switch {
        bool isActiveLog = true;
    };

public:
    // The current context's switch. Worker-thread continuations read it while the frame that
    // runs them waits for them, so it needs no lock.
    static inline engine::ContextValue<Switch, bool, &Switch::isActiveLog> isActiveLog;

    static void SetActiveLog(bool isActive) { isActiveLog = isActive; }
    // `type` is the engine log level: 0 error, 1 assert (never written), 2 warning,
    // 3 information, 4 exception and anything else as error.
    static void Log(std::string_view s, int type = 3);
    static void Log(std::string_view s, engine::LogType type) { Log(s, static_cast<int>(type)); }
};
