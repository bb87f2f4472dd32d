#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/TextState.h"
#include <vector>

namespace engine {
class AnimationController;
class Text;
}  // namespace engine

// Praise for a serve, chosen by the band the power-bar level falls in.
class EncouragingText : public engine::Behaviour {
public:
    std::vector<TextState> states;  // bands in ascending order of `min`
    engine::Ref<engine::AnimationController> anim;
    engine::Ref<engine::Text> label;
    float duration = 1;

    void Fields(engine::FieldVisitor& f) override;

    void ShowText(float value);
    // The band `value` falls in; -1 when it lies in none.
    int StateFor(float value) const;
    engine::Routine Show(TextState state);
};
