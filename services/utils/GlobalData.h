#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ContextValue.h"
#include "engine/core/Ref.h"
#include <map>
#include <string>

namespace Kestrova::Utils {

// Keeps one entity per name alive across scene loads: the first one with a name survives, a
// later one with the same name is destroyed as it is created.
class GlobalData : public engine::Behaviour {
    using Cache = std::map<std::string, engine::Ref<engine::Entity>>;
    struct Kept {
        Cache cache;
    };

public:
    void Fields(engine::FieldVisitor& f) override { f.Type("GlobalData"); }
    // The current context's kept entities by name.
    static inline engine::ContextValue<Kept, Cache, &Kept::cache> cache;

    void Awake() override;
};

}  // namespace Kestrova::Utils
