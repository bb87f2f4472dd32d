#include "app/Commands.h"

void AddToolCommands(CLI::App& app, AppContext& ctx) {
    AddNotBuilt(app, ctx, "timeserver", "The time endpoint the daily reward asks");
    AddScreenshotCommand(app, ctx);
}
