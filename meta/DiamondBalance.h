#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include <glm/glm.hpp>

namespace engine {
class Text;
}

// The diamond balance on a screen: the count beside its icon. When the balance grows (a claimed
// daily reward) the count runs up to it and the gain rises from it as "+N" and fades, so the
// player sees the diamonds arrive; when it falls the count runs down.
class DiamondBalance : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Text> gainLabel;
    float countDuration = 0.6f;  // seconds the count takes to reach a new balance
    float gainDuration = 1.5f;   // seconds the gain shows
    float gainRise = 30;         // pixels the gain rises while it shows

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

private:
    int _balance = 0;     // the stored balance last seen
    float _shown = 0;     // the count as shown, on its way to the balance
    float _rate = 0;      // diamonds a second while counting
    float _gainLeft = 0;  // seconds the gain still shows
    glm::vec3 _gainHome{0};
    float _gainAlpha = 1;
};
