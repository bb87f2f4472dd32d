#pragma once
#include "services/utils/SingletonMono.h"

namespace Kestrova::CrossPromotion {

// The cross-promotion service's own behaviour singleton: like Utils::SingletonMono, with both
// accessors finding or creating the instance.
template <class T>
class SingletonCpro : public engine::Behaviour {
    struct Stored {
        engine::Ref<T> singleton;
    };

public:
    // The current context's instance.
    static inline engine::ContextValue<Stored, engine::Ref<T>, &Stored::singleton> singleton;

    static T& Instance() { return Utils::detail::FindOrCreate(singleton.Ref()); }
    static T& instance() { return Instance(); }
    static bool IsInstanceValid() { return static_cast<bool>(singleton); }

    void Reset() { entity().name = Utils::ShortTypeName(typeid(T)); }
};

}  // namespace Kestrova::CrossPromotion
