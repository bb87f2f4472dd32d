/*
 * Looks up one level's row and returns a copy of it; an unreadable table is logged, a missing one
 * passes silently.
 */
#include "meta/LevelTable.h"
#include "engine/core/Load.h"
#include "engine/core/Log.h"

std::optional<LevelSettings> LevelTable::ForLevel(int level) {
    auto table = engine::Load<LevelTable>("LevelTable");
    if (!table) {
        if (!table.missing()) engine::Log::Warning(table.error());
        return std::nullopt;
    }
    if (level < 0 || size_t(level) >= table->levels.size()) return std::nullopt;
    return table->levels[size_t(level)];
}
