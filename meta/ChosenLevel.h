#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include <vector>

namespace engine {
class Image;
}

// Marks the tournament level the player has chosen on the level menu: its button takes
// `chosenColor` and shows its mark, every other button `otherColor` and no mark. Entry i of
// `levels` and `marks` is level i.
class ChosenLevel : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> levels;
    std::vector<engine::Ref<engine::Entity>> marks;
    engine::Color chosenColor = engine::Color::White();
    engine::Color otherColor = engine::Color::White();

    void Fields(engine::FieldVisitor& f) override;
    void OnEnable() override { Show(); }
    void Update() override { Show(); }  // a level unlocked on the menu becomes the chosen one

private:
    void Show();
};
