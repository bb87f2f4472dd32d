#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

// Gives its entity's sound a fresh pitch before each stroke, so strokes do not all sound alike.
class RandomPitch : public engine::Behaviour {
public:
    float min = 1, max = 1;
    engine::Ref<engine::AudioSource> source;

    void Fields(engine::FieldVisitor& f) override;
    void Start() override;
    void Set();
};
