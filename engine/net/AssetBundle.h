#pragma once
#include "engine/presentation/AudioClip.h"
#include "engine/presentation/Texture2D.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

namespace engine {

// A zip archive of named assets (the entry paths inside it). Assets are read from it on request;
// the textures and clips taken from it are remembered so Unload(true) can free them too.
class AssetBundle {
public:
    // nullptr when the bytes are not a readable zip archive.
    static std::shared_ptr<AssetBundle> FromBytes(std::vector<uint8_t> bytes);
    ~AssetBundle();

    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(const std::string& name) const;
    std::optional<std::vector<uint8_t>> LoadBytes(const std::string& name);
    std::optional<std::string> LoadText(const std::string& name);
    std::shared_ptr<Texture2D> LoadTexture(const std::string& name);
    std::shared_ptr<AudioClip> LoadAudioClip(const std::string& name);

    // Frees the archive; with `unloadAllLoadedObjects` also the textures and sound data already
    // taken from it (their holders then see destroyed or unloaded objects).
    void Unload(bool unloadAllLoadedObjects);
    bool unloaded() const { return _archive == nullptr; }

    // An entry larger than this is refused rather than inflated.
    static constexpr uint64_t maxAssetBytes = 256u << 20;

private:
    AssetBundle() = default;
    ::zip* _archive = nullptr;
    std::vector<uint8_t> _bytes;  // the archive reads from these
    std::vector<std::weak_ptr<Texture2D>> _textures;
    std::vector<std::weak_ptr<AudioClip>> _clips;
};

}  // namespace engine
