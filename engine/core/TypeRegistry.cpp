/*
 * Fills and reads a two-way table: names to factories for `Create`, types to names for `NameOf`.
 * `Add` checks the name a probe instance declares before touching either map, so a refused type
 * leaves both as they were.
 */
#include "engine/core/TypeRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/DeclarationVisitor.h"
#include "engine/core/Log.h"
#include <algorithm>

namespace engine {

TypeRegistry& TypeRegistry::Instance() { return Context::Current().types(); }

void TypeRegistry::Add(Component& probe, std::function<std::unique_ptr<Component>()> factory) {
    std::type_index type(typeid(probe));
    std::string name = DeclarationVisitor::TypeNameOf(probe);
    if (name.empty()) {
        Log::Error(std::string("TypeRegistry: ") + type.name() + " declares no type name (f.Type in its Fields)");
        return;
    }
    // The same type may register again, which replaces its factory; only a different type under
    // this name is refused.
    if (auto held = _factories.find(name); held != _factories.end()) {
        auto other = std::find_if(_names.begin(), _names.end(), [&](const auto& n) { return n.second == name; });
        if (other != _names.end() && other->first != type) {
            Log::Error("TypeRegistry: the type name '" + name + "' is declared by two types");
            return;
        }
    }
    // Copies the name as the key before the next line moves it away.
    _factories[name] = std::move(factory);
    _names[type] = std::move(name);
}

std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) const {
    auto it = _factories.find(name);
    return it == _factories.end() ? nullptr : it->second();
}

const std::string& TypeRegistry::NameOf(const std::type_info& type) const {
    auto it = _names.find(std::type_index(type));
    if (it != _names.end()) return it->second;
    // Stored so that the returned reference stays valid after the call.
    auto [f, inserted] = _fallback.try_emplace(std::type_index(type), type.name());
    return f->second;
}

}  // namespace engine
