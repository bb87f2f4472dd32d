#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// One tournament level on the level menu: unlock it with diamonds, or choose it and play.
class LevelButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> diamonds;
    engine::Ref<engine::Entity> unlockButton;
    int costs = 0;
    int current = 0;

    void Fields(engine::FieldVisitor& f) override;
    // The menu shows the state of the store from its first frame.
    void Start() override;

    void Unlock();
    void Select();
    void UpdateCamera();
    void UpdateDiamondsLabel();

private:
    bool unlocked() const;
};
