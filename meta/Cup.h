#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include <vector>

// The cup on display: one per tournament, in a cycle.
class Cup : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Entity>> cups;

    void Fields(engine::FieldVisitor& f) override {
        f.Type("Cup");
        f("cups", cups);
    }
    void Awake() override;
};
