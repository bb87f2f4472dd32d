#include "engine/presentation/Material.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldError.h"
#include "engine/core/JsonFieldReader.h"
#include "engine/presentation/Texture2D.h"
#include <map>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Material>>& Loaded() {
    static std::map<std::string, std::shared_ptr<Material>> loaded;
    return loaded;
}
}  // namespace

void Material::Fields(FieldVisitor& f) {
    f("color", color);
    std::string textureName = texture ? texture->name : std::string();
    f("texture", textureName);
    if (!f.Reading() || !f.Has("texture")) return;
    texture = textureName.empty() ? nullptr : Texture2D::LoadAsset(textureName);
    if (!textureName.empty() && !texture) throw FieldError("texture", "no picture textures/" + textureName + ".png");
}

std::shared_ptr<Material> Material::Load(const std::string& name, std::string* error) {
    auto set = [&](const std::string& e) {
        if (error) *error = e;
        return nullptr;
    };
    if (auto it = Loaded().find(name); it != Loaded().end()) return it->second;
    // Names come from data; keep them inside the materials folder.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
        return set("bad material name '" + name + "'");
    std::string path = Assets::Path("materials/" + name + ".json");
    auto text = Assets::ReadFile(path);
    if (!text) return set("no material '" + name + "' (" + path + ")");
    auto m = std::make_shared<Material>();
    m->name = name;
    auto parsed = OutsideJson::Parse(*text, path);
    if (!parsed) return set(parsed.error());
    try {
        const nlohmann::json& j = *parsed;
        if (!j.is_object()) return set(path + ": not a JSON object");
        JsonFieldReader reader(j, true);
        m->Fields(reader);
    } catch (const std::exception& e) {
        return set(path + ": " + e.what());
    }
    Loaded()[name] = m;
    return m;
}

void Material::ClearLoaded() { Loaded().clear(); }

std::shared_ptr<Material> Material::Instance(const Material& m) {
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
    std::string error;
    v = Material::Load(materialName, &error);
    if (!v) throw FieldError(name ? name : "[]", error);
}

}  // namespace engine
