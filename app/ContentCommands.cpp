#include "app/Commands.h"

void AddContentCommands(CLI::App& app, AppContext& ctx) {
    AddNotBuilt(app, ctx, "midi", "Inspect MIDI content");
    AddNotBuilt(app, ctx, "notes", "Generate notes from MIDI content");
    AddNotBuilt(app, ctx, "content", "Encrypt and decrypt content files");
}
