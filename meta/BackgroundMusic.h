#pragma once
#include "engine/core/Behaviour.h"

// The music on this entity's audio source, one copy across every scene load.
class BackgroundMusic : public engine::Behaviour {
public:
    static inline BackgroundMusic* instance = nullptr;

    void Fields(engine::FieldVisitor& f) override { f.Type("BackgroundMusic"); }
    void Awake() override;
    void OnDestroy() override;
};
