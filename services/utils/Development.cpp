/*
 * Checks the switch first, then sends the message to the engine log that matches its level.
 */
#include "services/utils/Development.h"

void Development::Log(std::string_view s, int type) {
    if (!isActiveLog) return;
    switch (type) {
    case 0: engine::Log::Error(s); break;
    case 1: break;
    case 2: engine::Log::Warning(s); break;
    case 3: engine::Log::Info(s); break;
    default: engine::Log::Error(s); break;
    }
}
