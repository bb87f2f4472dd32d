/*
 * Reads named entries out of a zip archive held in memory. FromBytes opens it; LoadText,
 * LoadTexture and LoadAudioClip fetch through LoadBytes, which checks name and size before
 * inflating. The texture and clip loaders also keep weak references, through which Unload reaches
 * the objects still alive. Once Unload has cleared _archive, lookups find nothing and loads come
 * back empty.
 */
#include "engine/net/AssetBundle.h"
#include <zip.h>

namespace engine {

std::shared_ptr<AssetBundle> AssetBundle::FromBytes(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    std::shared_ptr<AssetBundle> b(new AssetBundle());
    b->_bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer ours: libzip reads it in place, so _bytes must stay unchanged while
    // the archive is open.
    zip_source_t* source = zip_source_buffer_create(b->_bytes.data(), b->_bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    b->_archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!b->_archive) {
        // Opening takes over the source only when it succeeds, so a failed open has to free it
        // here.
        zip_source_free(source);
        return nullptr;
    }
    return b;
}

AssetBundle::~AssetBundle() {
    if (_archive) zip_discard(_archive);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (!_archive) return names;
    zip_int64_t n = zip_get_num_entries(_archive, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(_archive, zip_uint64_t(i), 0);
        // Names ending in '/' are directories, which Contains refuses too.
        if (name && *name && std::string(name).back() != '/') names.emplace_back(name);
    }
    return names;
}

bool AssetBundle::Contains(const std::string& name) const {
    if (!_archive || name.empty() || name.back() == '/') return false;
    return zip_name_locate(_archive, name.c_str(), 0) >= 0;
}

std::optional<std::vector<uint8_t>> AssetBundle::LoadBytes(const std::string& name) {
    if (!Contains(name)) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    // The declared size is checked before the buffer is allocated; an entry of exactly 256 MiB
    // still passes.
    if (zip_stat(_archive, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > maxAssetBytes)
        return std::nullopt;
    zip_file_t* file = zip_fopen(_archive, name.c_str(), 0);
    if (!file) return std::nullopt;
    std::vector<uint8_t> out(st.size);
    zip_uint64_t got = 0;
    while (got < st.size) {
        zip_int64_t n = zip_fread(file, out.data() + got, st.size - got);
        // End of data or an error stops the loop early; 7 bytes of a declared 10 then give
        // nullopt.
        if (n <= 0) break;
        got += zip_uint64_t(n);
    }
    zip_fclose(file);
    if (got != st.size) return std::nullopt;  // damaged entry
    return out;
}

std::optional<std::string> AssetBundle::LoadText(const std::string& name) {
    auto bytes = LoadBytes(name);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<Texture2D> AssetBundle::LoadTexture(const std::string& name) {
    auto bytes = LoadBytes(name);
    if (!bytes) return nullptr;
    auto t = Texture2D::FromBytes(*bytes);
    if (!t) return nullptr;
    t->name = name;
    // Each call decodes anew, so loading one name twice gives two textures, both remembered here.
    _textures.push_back(t);
    return t;
}

std::shared_ptr<AudioClip> AssetBundle::LoadAudioClip(const std::string& name) {
    auto bytes = LoadBytes(name);
    if (!bytes) return nullptr;
    auto c = AudioClip::Decode(*bytes);
    if (!c) return nullptr;
    c->name = name;
    _clips.push_back(c);
    return c;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (_archive) {
        // The archive goes before the bytes it reads from.
        zip_discard(_archive);
        _archive = nullptr;
    }
    _bytes = {};
    if (unloadAllLoadedObjects) {
        for (auto& w : _textures)
            if (auto t = w.lock()) t->Destroy();
        for (auto& w : _clips)
            if (auto c = w.lock()) c->UnloadAudioData();
    }
    _textures.clear();
    _clips.clear();
}

}  // namespace engine
