#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/ContextValue.h"

// The music on this entity's audio source, one copy across every scene load.
class BackgroundMusic : public engine::Behaviour {
    struct Kept {
        BackgroundMusic* instance = nullptr;
    };

public:
    // The current context's.
    static inline engine::ContextValue<Kept, BackgroundMusic*, &Kept::instance> instance;

    void Fields(engine::FieldVisitor& f) override { f.Type("BackgroundMusic"); }
    void Awake() override;
    void OnDestroy() override;
};
