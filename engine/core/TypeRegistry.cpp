#include "engine/core/TypeRegistry.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) const {
    auto it = _factories.find(name);
    return it == _factories.end() ? nullptr : it->second();
}

const std::string& TypeRegistry::NameOf(const std::type_info& type) const {
    auto it = _names.find(std::type_index(type));
    if (it != _names.end()) return it->second;
    auto [f, inserted] = _fallback.try_emplace(std::type_index(type), type.name());
    return f->second;
}

} // namespace engine
