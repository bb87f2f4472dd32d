#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include <map>
#include <string>

namespace Kestrova::Utils {

// Keeps one entity per name alive across scene loads: the first one with a name survives, a
// later one with the same name is destroyed as it is created.
class GlobalData : public engine::Behaviour {
public:
    void Fields(engine::FieldVisitor& f) override { f.Type("GlobalData"); }
    static inline std::map<std::string, engine::Ref<engine::Entity>> cache;

    void Awake() override;
};

}  // namespace Kestrova::Utils
