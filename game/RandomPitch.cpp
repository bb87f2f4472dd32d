#include "game/RandomPitch.h"
#include "engine/core/Random.h"
#include "engine/presentation/AudioSource.h"

void RandomPitch::Fields(engine::FieldVisitor& f) {
    f.Type("RandomPitch");
    f("min", min);
    f("max", max);
}

void RandomPitch::Start() { source = entity().GetComponent<engine::AudioSource>(); }

void RandomPitch::Set() {
    // A stroke in the very first frame comes before Start.
    if (!source) source = entity().GetComponent<engine::AudioSource>();
    if (source) source->pitch = engine::Random::Range(min, max);
}
