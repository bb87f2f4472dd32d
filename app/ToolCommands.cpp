/*
 * Adds the `timeserver` and `screenshot` commands through their own functions.
 */
#include "app/Commands.h"

void AddToolCommands(CLI::App& app, AppContext& ctx) {
    AddTimeServerCommand(app, ctx);
    AddScreenshotCommand(app, ctx);
}
