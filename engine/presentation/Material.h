#pragma once
#include "engine/core/Color.h"
#include "engine/core/FieldVisitor.h"
#include "engine/presentation/Texture.h"
#include <memory>
#include <string>

namespace engine {

// How a surface looks: a colour and an optional texture. A named material comes from
// assets/materials/NAME.json ({"color": [r,g,b,a] or "#RRGGBB", "texture": "NAME"}, the texture
// being textures/NAME.png) and is one shared object for every field and renderer that names it,
// so recolouring it recolours them all.
class Material {
public:
    std::string name;
    Color color = Color::White();
    std::shared_ptr<Texture> texture;

    void Fields(FieldVisitor& f);

    // The shared material of that name; nullptr (and `error` set) when its file is missing or bad.
    static std::shared_ptr<Material> Load(const std::string& name, std::string* error = nullptr);
    // Forgets loaded materials, so the next Load reads the file again (tests, asset reloads).
    static void ClearLoaded();
    // A copy of `m` for one renderer's own use.
    static std::shared_ptr<Material> Instance(const Material& m);
};

// A material field names the material in data ("floor": "Floor"); null or "" is none.
template <>
struct FieldIO<std::shared_ptr<Material>> {
    static void Visit(FieldVisitor& f, const char* name, std::shared_ptr<Material>& v);
};

}  // namespace engine
