/*
 * Returns a copy of the settings record, with default values as the fallback.
 */
#include "meta/MetaSettings.h"
#include "engine/core/JsonReader.h"

MetaSettings MetaSettings::Load() {
    if (auto s = engine::Resources::Load<MetaSettings>("MetaSettings")) return *s;
    return {};
}
