/*
 * Picks the band for a value, then shows one of its texts at random for `duration` seconds.
 */
#include "game/EncouragingText.h"
#include "engine/core/Random.h"
#include "engine/presentation/AnimationController.h"
#include "engine/ui/Text.h"

void EncouragingText::Fields(engine::FieldVisitor& f) {
    f.Type("EncouragingText");
    f("states", states);
    f("anim", anim);
    f("label", label);
    f("duration", duration);
}

int EncouragingText::StateFor(float value) const {
    int chosen = -1;
    for (size_t i = 0; i < states.size(); ++i) {
        bool last = i + 1 == states.size();
        if (states[i].min < value && (last || !(states[i + 1].min < value))) chosen = int(i);
    }
    return chosen;
}

void EncouragingText::ShowText(float value) {
    int chosen = StateFor(value);
    if (chosen >= 0) StartRoutine(Show(states[size_t(chosen)]));
}

// The state is taken by value so that the routine owns it across the wait.
engine::Routine EncouragingText::Show(TextState state) {
    if (label) {
        label->color = state.color;
        if (!state.texts.empty()) label->text = state.texts[size_t(engine::Random::Range(0, int(state.texts.size())))];
    }
    if (anim) anim->SetBool("Show", true);
    co_await engine::WaitForSeconds(duration);
    if (anim) anim->SetBool("Show", false);
}
