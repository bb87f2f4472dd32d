#pragma once

namespace engine {
// Registers AnimationController, AudioSource, ParticleSystem, Renderer and Camera for scene data.
void RegisterPresentationTypes();
}  // namespace engine
