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
    r.Add<AnimationController>("AnimationController");
    r.Add<AudioSource>("AudioSource");
    r.Add<ParticleSystem>("ParticleSystem");
    r.Add<Renderer>("Renderer");
    r.Add<Camera>("Camera");
}

} // namespace engine
