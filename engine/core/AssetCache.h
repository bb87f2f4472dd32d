#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

// The assets loaded by name in one run (materials, pictures, sounds, animation clips and state
// machines, render textures): one object per type and name, so everything that names an asset
// shares it, and recolouring a material recolours every renderer that shows it. It lives in
// the engine context, which a host makes fresh, so a change made in one run (one test) is not
// seen by the next (Context::Current().Get<AssetCache>()). Main thread only, as loading is.
class AssetCache {
public:
    // The asset of that type and key, or nullptr when none is kept or the last holder let it go.
    template <class T>
    std::shared_ptr<T> Find(const std::string& key) const {
        auto it = _assets.find({std::type_index(typeid(T)), key});
        if (it == _assets.end()) return nullptr;
        return std::static_pointer_cast<T>(it->second.kept ? it->second.kept : it->second.held.lock());
    }
    // Remembers `asset` under `key`: for the whole run when `forTheRun`, else only while
    // something else holds it (large decoded data that a scene may drop).
    template <class T>
    void Keep(const std::string& key, const std::shared_ptr<T>& asset, bool forTheRun) {
        Entry& e = _assets[{std::type_index(typeid(T)), key}];
        e.kept = forTheRun ? asset : nullptr;
        e.held = asset;
    }

private:
    struct Entry {
        std::shared_ptr<void> kept;
        std::weak_ptr<void> held;
    };
    std::map<std::pair<std::type_index, std::string>, Entry> _assets;
};

}  // namespace engine
