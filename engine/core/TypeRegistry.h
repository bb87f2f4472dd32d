#pragma once
#include "engine/core/Component.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

// Maps the type names that scene data uses to factories. Each layer registers its types in one
// function that the executable and the tests call; a type's name comes from its declaration
// (`f.Type("Ball")` in its Fields).
class TypeRegistry {
public:
    // The current context's.
    static TypeRegistry& Instance();

    // Registers T under the name its declaration gives. A type that declares no name, or a name
    // that another type holds, is a programming fault: it is logged and T is left out.
    template <class T>
    void Add() {
        T probe;
        Add(probe, [] { return std::unique_ptr<Component>(new T()); });
    }
    std::unique_ptr<Component> Create(const std::string& name) const;
    bool Has(const std::string& name) const { return _factories.count(name) != 0; }
    // The registered name, or the compiler's name for an unregistered type.
    const std::string& NameOf(const std::type_info& type) const;

private:
    void Add(Component& probe, std::function<std::unique_ptr<Component>()> factory);

    std::map<std::string, std::function<std::unique_ptr<Component>()>> _factories;
    std::unordered_map<std::type_index, std::string> _names;
    mutable std::unordered_map<std::type_index, std::string> _fallback;
};

}  // namespace engine
