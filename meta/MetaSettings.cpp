/*
 * Loads the settings record by name and returns a copy, so callers handle no load failure.
 */
#include "meta/MetaSettings.h"
#include "engine/core/Load.h"
#include "engine/core/Log.h"

MetaSettings MetaSettings::Read() {
    auto s = engine::Load<MetaSettings>("MetaSettings");
    if (s) return *s;
    if (!s.missing()) engine::Log::Warning(s.error());
    return {};
}
