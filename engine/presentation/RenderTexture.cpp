/*
 * Reads and writes a render-texture field as the texture's name. When reading, an absent field
 * keeps its value, an empty name clears it and a failed load throws.
 */
#include "engine/presentation/RenderTexture.h"
#include "engine/core/FieldError.h"

namespace engine {

void FieldIO<std::shared_ptr<RenderTexture>>::Visit(FieldVisitor& f, const char* name, std::shared_ptr<RenderTexture>& v) {
    std::string textureName = v ? v->name : std::string();
    f.Visit(name, textureName);
    if (!f.Reading() || (name && !f.Has(name))) return;
    if (textureName.empty()) {
        v = nullptr;
        return;
    }
    auto named = Load<RenderTexture>(textureName);
    if (!named) throw FieldError(name ? name : "[]", named.error());
    v = *named;
}

}  // namespace engine
