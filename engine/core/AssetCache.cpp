/*
 * Supplies one cache for the whole process, built on first use.
 */
#include "engine/core/AssetCache.h"

namespace engine {

AssetCache& AssetCache::Current() {
    static AssetCache cache;
    return cache;
}

}  // namespace engine
