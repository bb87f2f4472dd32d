/*
 * Moves a chain of sprites along with the pointer while it is pressed, and hides the chain on
 * release or when time is stopped.
 */
#include "game/FingerTrail.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

void FingerTrail::Fields(engine::FieldVisitor& f) {
    f.Type("FingerTrail");
    f("sprites", sprites);
}

void FingerTrail::Start() { Disable(); }

void FingerTrail::Update() {
    // While the game stands still no touch draws: the pause and resume buttons take the presses.
    if (engine::Time::timeScale() == 0) {
        // A non-zero index means a trail was begun, so it is hidden once and not on every paused
        // frame.
        if (index != 0) {
            index = 0;
            Disable();
        }
        return;
    }
    if (engine::Input::GetMouseButton()) {
        if (index < int(sprites.size()) && sprites[size_t(index)]) sprites[size_t(index)]->entity().SetActive(true);
        // Runs from the tail to the head, so each sprite takes its predecessor's position from the
        // last frame; the other direction would pile them all onto one point.
        for (size_t i = sprites.size(); i-- > 1;)
            if (sprites[i] && sprites[i - 1] && sprites[i]->entity().activeSelf())
                sprites[i]->SetPosition(sprites[i - 1]->position());
        if (!sprites.empty() && sprites[0]) {
            glm::vec2 p = engine::Input::mousePosition();
            sprites[0]->SetPosition({p.x, p.y, 0});
        }
        ++index;
    } else if (engine::Input::GetMouseButtonUp()) {
        index = 0;
        Disable();
    }
}

void FingerTrail::Disable() {
    for (auto& s : sprites)
        if (s) s->entity().SetActive(false);
}
