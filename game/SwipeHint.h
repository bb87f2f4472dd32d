#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include <string>

namespace engine {
class AnimationController;
class Text;
}  // namespace engine
class Player;

// Tells a player who has not served yet why a swipe did nothing: it was too short, or too
// slow. It goes for good with the first serve, when the player has found the stroke.
class SwipeHint : public engine::Behaviour {
public:
    engine::Ref<Player> player;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::AnimationController> anim;  // bool "Show"
    std::string tooShortText, tooSlowText;
    float duration = 0;  // seconds a hint stays

    void Fields(engine::FieldVisitor& f) override;
    void LateUpdate() override;

private:
    engine::Routine Show(std::string text);
    void Hide();

    bool _touching = false;  // a touch that may still become a stroke, last frame
    bool _served = false;
    engine::RoutineHandle _showing;
};
