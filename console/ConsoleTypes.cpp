/*
 * Adds the console's scene types to the shared type registry; a further type needs its own Add
 * call.
 */
#include "console/ConsoleTypes.h"
#include "console/GMCommandMobileConsole.h"
#include "console/LoggerConfig.h"
#include "engine/core/TypeRegistry.h"

void RegisterConsoleTypes() {
    using namespace Quill::GMConsole;
    auto& r = engine::TypeRegistry::Instance();
    r.Add<GMCommandMobileConsole>();
    r.Add<LoggerConfig>();
}
