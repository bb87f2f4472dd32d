#include "app/Commands.h"

void AddToolCommands(CLI::App& app, AppContext& ctx) {
    AddTimeServerCommand(app, ctx);
    AddNotBuilt(app, ctx, "screenshot", "Render a scene to a PNG");
}
