/*
 * Keeps only the playing state and a count that rises with every Play, even while already playing.
 */
#include "engine/presentation/ParticleSystem.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

void ParticleSystem::Fields(FieldVisitor& f) {
    f.Type("ParticleSystem");
    f("playOnAwake", playOnAwake);
    f("loop", loop);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    _playing = true;
    ++_playCount;
}

}  // namespace engine
