#pragma once
#include "engine/core/AssetCache.h"
#include "engine/core/Assets.h"
#include "engine/core/Context.h"
#include "engine/core/JsonFieldReader.h"
#include "engine/core/Result.h"
#include <cstddef>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// How a type of shared asset is read from the asset folder. Each such type specialises it in
// its own header with
//   static constexpr const char* kind;    // how a failure names it ("material")
//   static constexpr bool forTheRun;      // kept all run, or only while something holds it
//   static Result<std::shared_ptr<T>> Read(const std::string& name);  // the name is checked
template <class T>
struct AssetFile;

template <class T>
concept SharedAsset = requires {
    AssetFile<T>::kind;
};

// The most bytes one asset file may hold; larger is damage, not designer data.
inline constexpr size_t kMaxAssetBytes = 64u << 20;

// A name is a file below its asset folder, never a way out of it.
Result<void> CheckAssetName(const std::string& name);
// The JSON object of an asset file, or the reason naming the file (missing, unreadable, not
// JSON, not an object).
Result<nlohmann::json> ReadAssetJson(const std::string& path);

// The fields of `record` from the JSON object in `path`; a member of the wrong type fails,
// naming the field.
template <class T>
Result<void> ReadAssetFields(const std::string& path, T& record) {
    auto doc = ReadAssetJson(path);
    if (!doc) return doc.failure();
    try {
        JsonFieldReader reader(*doc, true);
        record.Fields(reader);
    } catch (const std::exception& e) {
        return Failure{path + ": " + e.what()};
    }
    return {};
}

// Designer data by name: the one way to load it. A shared asset (a material, a picture, a
// sound, an animation clip or state machine, a render texture) is one object per name for the
// run, handed to everything that names it: engine::Load<Material>("Court"). A record (any
// other class with Fields) comes from resources/NAME.json as a fresh copy:
// engine::Load<Outfit>("Player_3"). A failure names the asset and the reason ("material
// 'Court': .../materials/Court.json: not valid JSON at line 3, column 17"); `missing()` says
// the file is not there at all.
template <SharedAsset T>
Result<std::shared_ptr<T>> Load(const std::string& name) {
    const std::string what = std::string(AssetFile<T>::kind) + " '" + name + "': ";
    if (auto checked = CheckAssetName(name); !checked) return Failure{what + checked.error()};
    const std::string key = Assets::Path(name);
    AssetCache& cache = Context::Current().Get<AssetCache>();
    if (auto found = cache.Find<T>(key)) {
        // A picture freed by its holder is read again rather than handed out empty.
        if constexpr (requires { found->destroyed(); }) {
            if (!found->destroyed()) return found;
        } else {
            return found;
        }
    }
    auto read = AssetFile<T>::Read(name);
    if (!read) return Failure{what + read.error(), read.missing()};
    (*read)->name = name;
    cache.Keep(key, *read, AssetFile<T>::forTheRun);
    return *read;
}

template <class T>
requires(!SharedAsset<T>) Result<T> Load(const std::string& name) {
    const std::string what = "resource '" + name + "': ";
    if (auto checked = CheckAssetName(name); !checked) return Failure{what + checked.error()};
    T record{};
    if (auto read = ReadAssetFields(Assets::ResourcePath(name), record); !read)
        return Failure{what + read.error(), read.missing()};
    return record;
}

}  // namespace engine
