/*
 * Looks up one level's row and turns a failed load into a warning and an empty result.
 */
#include "meta/LevelTable.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include <stdexcept>

std::optional<LevelSettings> LevelTable::ForLevel(int level) {
    std::optional<LevelTable> table;
    try {
        table = engine::Resources::Load<LevelTable>("LevelTable");
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("level table: ") + e.what());
    }
    // Rows count from 0, so level 3 of a three-row table is already past the end.
    if (!table || level < 0 || size_t(level) >= table->levels.size()) return std::nullopt;
    return table->levels[size_t(level)];
}
