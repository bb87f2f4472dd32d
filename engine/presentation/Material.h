#pragma once
#include "engine/core/Color.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Load.h"
#include "engine/presentation/Texture.h"
#include <memory>
#include <string>

namespace engine {

// How a surface looks: a colour and an optional texture. A named material,
// engine::Load<Material>(name), comes from assets/materials/NAME.json ({"color": [r,g,b,a] or
// "#RRGGBB", "texture": "NAME"}, the texture being textures/NAME.png) and is one shared object
// for every field and renderer that names it in a run, so recolouring it recolours them all.
class Material {
public:
    std::string name;
    Color color = Color::White();
    std::shared_ptr<Texture> texture;

    void Fields(FieldVisitor& f);

    // A copy of `m` for one renderer's own use.
    static std::shared_ptr<Material> Instance(const Material& m);
};

template <>
struct AssetFile<Material> {
    static constexpr const char* kind = "material";
    static constexpr bool forTheRun = true;  // a recolour lasts the run, as the sharing promises
    static Result<std::shared_ptr<Material>> Read(const std::string& name);
};

// A material field names the material in data ("floor": "Floor"); null or "" is none.
template <>
struct FieldIO<std::shared_ptr<Material>> {
    static void Visit(FieldVisitor& f, const char* name, std::shared_ptr<Material>& v);
};

}  // namespace engine
