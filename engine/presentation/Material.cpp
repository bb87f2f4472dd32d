/*
 * Reads and writes materials as field data, both a material's own fields and fields that refer to
 * a material by name. Names are resolved through Load, and a name that fails to load throws a
 * FieldError for that field.
 */
#include "engine/presentation/Material.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldError.h"
#include "engine/core/JsonFieldReader.h"
#include "engine/presentation/Texture2D.h"
#include <nlohmann/json.hpp>

namespace engine {

void Material::Fields(FieldVisitor& f) {
    f("color", color);
    std::string textureName = texture ? texture->name : std::string();
    f("texture", textureName);
    // Data without a texture entry keeps the current texture, while an empty name clears it.
    if (!f.Reading() || !f.Has("texture")) return;
    if (textureName.empty()) {
        texture = nullptr;
        return;
    }
    auto loaded = Load<Texture2D>(textureName);
    if (!loaded) throw FieldError("texture", loaded.error());
    texture = *loaded;
}

Result<std::shared_ptr<Material>> AssetFile<Material>::Read(const std::string& name) {
    auto m = std::make_shared<Material>();
    if (auto read = ReadAssetFields(Assets::Path("materials/" + name + ".json"), *m); !read) return read.failure();
    return m;
}

std::shared_ptr<Material> Material::Instance(const Material& m) {
    // The copy has its own colour but points to the same texture.
    auto copy = std::make_shared<Material>(m);
    copy->name = m.name + " (Instance)";
    return copy;
}

void FieldIO<std::shared_ptr<Material>>::Visit(FieldVisitor& f, const char* name, std::shared_ptr<Material>& v) {
    std::string materialName = v ? v->name : std::string();
    if (!f.Reading()) {
        f.Visit(name, materialName);
        return;
    }
    if (name && !f.Has(name)) return;
    // Read as raw JSON so that null can mean no material and a number or object is reported
    // instead of converted.
    nlohmann::json raw;
    f.Visit(name, raw);
    if (raw.is_null()) {
        v = nullptr;
        return;
    }
    if (!raw.is_string()) throw FieldError(name ? name : "[]", "a material is named by a text");
    materialName = raw.get<std::string>();
    if (materialName.empty()) {
        v = nullptr;
        return;
    }
    auto loaded = Load<Material>(materialName);
    if (!loaded) throw FieldError(name ? name : "[]", loaded.error());
    // Assigned only after a successful load, so a failure leaves the old material in place.
    v = *loaded;
}

}  // namespace engine
