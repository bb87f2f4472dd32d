#include "app/Commands.h"

void AddServiceCommands(CLI::App& app, AppContext& ctx) {
    AddNotBuilt(app, ctx, "analytics", "What the game sent to each analytics back end");
}
