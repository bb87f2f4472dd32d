#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class PlayerShop;

// The lock and the price shown with a character still for sale, hidden for one the player owns.
class ShopPriceTag : public engine::Behaviour {
public:
    engine::Ref<PlayerShop> shop;
    engine::Ref<engine::Entity> tag;
    engine::Ref<engine::Text> price;

    void Fields(engine::FieldVisitor& f) override;
    void Update() override;
};
