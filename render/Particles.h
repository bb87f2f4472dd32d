#pragma once
#include "engine/core/Ref.h"
#include "engine/presentation/ParticleSystem.h"
#include "render/MeshLibrary.h"
#include <glm/glm.hpp>
#include <vector>

namespace render {

// The particles of the scene's particle systems, simulated here since the engine keeps only
// whether a system plays. A system that plays once bursts when it starts; a looping one emits
// while it plays. The look comes from the system's entity: its first material's colour, or
// confetti colours for a system named like confetti, or fire for flames.
class Particles {
public:
    // Advances by `dt` seconds of game time and emits for every playing system.
    void Update(float dt);
    // Solid pieces (confetti, splinters), drawn as small cubes.
    const std::vector<Instance>& instances() const { return _instances; }
    // Soft see-through puffs (fire, dust), drawn as small spheres.
    const std::vector<Instance>& puffs() const { return _puffs; }
    size_t alive() const { return _particles.size(); }

private:
    enum class Style { Pieces, Confetti, Fire, Dust };
    struct Emitter {
        engine::Ref<engine::ParticleSystem> system;
        int playCount = 0;
        float carry = 0;  // fractional particles owed by a looping emitter
    };
    struct Particle {
        glm::vec3 position, velocity;
        glm::vec4 color;
        float age = 0, life = 1, size = 0.1f, spin = 0;
        Style style;
    };
    void Emit(const engine::ParticleSystem& system, int count);

    std::vector<Emitter> _emitters;
    std::vector<Particle> _particles;
    std::vector<Instance> _instances, _puffs;
    unsigned _seed = 12345;  // the view's own generator: drawing never moves the game's
};

}  // namespace render
