#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ContextValue.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include <string>
#include <typeinfo>

namespace Kestrova::Utils {

// The class name without its namespaces or template arguments: "DoOnMainThread".
std::string ShortTypeName(const std::type_info& type);

namespace detail {
// Shared by the behaviour singletons: the stored instance while it lives, else the first one in
// the loaded scenes, else a new one on an entity of its own named "[@Name]".
template <class T>
T& FindOrCreate(engine::Ref<T>& stored) {
    if (T* live = stored.Get()) return *live;
    T* found = engine::FindObjectOfType<T>();
    if (!found) {
        engine::Entity& e = engine::CreateEntity("[@" + ShortTypeName(typeid(T)) + "]");
        found = &e.AddComponent<T>();
    }
    stored = found;
    return *found;
}
}  // namespace detail

// A behaviour reached through its type: it finds itself in the scene or makes itself on first
// use. It does not survive scene loads unless the class arranges that itself. First access
// belongs on the main thread, since it may create an entity.
template <class T>
class SingletonMono : public engine::Behaviour {
    struct Stored {
        engine::Ref<T> singleton;
    };

public:
    // The current context's instance.
    static inline engine::ContextValue<Stored, engine::Ref<T>, &Stored::singleton> singleton;

    static T& Instance() { return detail::FindOrCreate(singleton.Ref()); }
    // Nothing while the application is not running, where Instance() would create the entity.
    static T* instance() {
        if (!engine::Application::isPlaying()) return nullptr;
        return &Instance();
    }
    static bool IsInstanceValid() { return static_cast<bool>(singleton); }

    // What the scene editor's reset does: the entity takes the type's name.
    void Reset() { entity().name = ShortTypeName(typeid(T)); }
};

}  // namespace Kestrova::Utils
