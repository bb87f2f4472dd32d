#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine
class PlayerShop;

// What the shop says to a press of its unlock button, which buys only with enough diamonds:
// how many diamonds are missing, or, when the character was bought, its name with a burst of
// confetti. Bound to the button after the shop's own unlock, so it sees the outcome.
class ShopAnswer : public engine::Behaviour {
public:
    engine::Ref<PlayerShop> shop;
    engine::Ref<engine::Text> shortLabel;  // on a panel of its own, shown while it is told
    engine::Ref<engine::Text> cheerLabel;  // likewise
    engine::Ref<engine::ParticleSystem> confetti;
    float showFor = 2;  // seconds an answer stays

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

    void Answer();

private:
    void Show(const engine::Ref<engine::Text>& label, bool shown);
    float _left = 0;
};
