#include "engine/presentation/RenderTexture.h"
#include <map>

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::Named(const std::string& name) {
    static std::map<std::string, std::shared_ptr<RenderTexture>> named;
    auto& t = named[name];
    if (!t) {
        t = std::make_shared<RenderTexture>(defaultSize, defaultSize);
        t->name = name;
    }
    return t;
}

void FieldIO<std::shared_ptr<RenderTexture>>::Visit(FieldVisitor& f, const char* name, std::shared_ptr<RenderTexture>& v) {
    std::string textureName = v ? v->name : std::string();
    f.Visit(name, textureName);
    if (!f.Reading() || (name && !f.Has(name))) return;
    v = textureName.empty() ? nullptr : RenderTexture::Named(textureName);
}

}  // namespace engine
