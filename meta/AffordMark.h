#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The mark on the shop button that says a character can be bought: shown while the diamond
// balance reaches `costs`, the price of a character in the shop.
class AffordMark : public engine::Behaviour {
public:
    engine::Ref<engine::Entity> mark;
    int costs = 0;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();
};
