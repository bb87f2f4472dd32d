#include "app/Commands.h"

void AddCryptCommands(CLI::App& app, AppContext& ctx) {
    AddNotBuilt(app, ctx, "crypt", "Text and file encoding helpers");
}
