#pragma once
#include "engine/core/ContextValue.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Kestrova::Utils {

// Starts the attribution SDK at start-up and opens the dispatcher's attribution back end.
// One per scene: a second one removes itself.
class AppsFlyerService : public engine::Behaviour {
    struct Kept {
        engine::Ref<AppsFlyerService> instance;
    };

public:
    void Fields(engine::FieldVisitor& f) override { f.Type("AppsFlyerService"); }
    // The current context's.
    static inline engine::ContextValue<Kept, engine::Ref<AppsFlyerService>, &Kept::instance> instance;

    // The registered service; logs an error and gives nothing when there is none.
    static AppsFlyerService* Instance();

    void Awake() override;
    void Init();
};

}  // namespace Kestrova::Utils
