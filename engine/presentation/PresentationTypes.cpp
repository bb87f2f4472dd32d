/*
 * Enters the presentation components in the registry that TypeRegistry::Instance returns. A
 * further component type needs its own Add line here.
 */
#include "engine/presentation/PresentationTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/ParticleSystem.h"
#include "engine/presentation/Renderer.h"

namespace engine {

void RegisterPresentationTypes() {
    auto& r = TypeRegistry::Instance();
    r.Add<AnimationController>();
    r.Add<AudioSource>();
    r.Add<ParticleSystem>();
    r.Add<Renderer>();
    r.Add<Camera>();
}

}  // namespace engine
