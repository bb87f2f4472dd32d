#include "app/Commands.h"

void AddToolCommands(CLI::App& app, AppContext& ctx) {
    AddNotBuilt(app, ctx, "timeserver", "The time endpoint the daily reward asks");
    AddNotBuilt(app, ctx, "screenshot", "Render a scene to a PNG");
}
