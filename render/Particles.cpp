/*
 * Simulates particles on the CPU and turns them into instance lists for drawing. Update first
 * compares each particle system with its remembered emitter and calls Emit for new bursts or
 * steady flow, then moves and ages the particles, drops the expired ones and rebuilds both lists.
 * The style chosen in Emit from the entity's name later decides gravity, drag, fading and which
 * list a particle joins.
 */
#include "render/Particles.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/presentation/Renderer.h"
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace render {
namespace {

// Shared by all systems; once it is reached, Emit drops the rest of its count.
constexpr size_t maxParticles = 4000;

// Advances the seed, relying on unsigned wrap-around, and keeps the upper 24 bits. A float holds
// those exactly, so the result is at least 0 and always below 1.
float Next(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
}

}  // namespace

void Particles::Emit(const engine::ParticleSystem& system, int count) {
    const engine::Entity& e = system.entity();
    Style style = Style::Pieces;
    std::string name = e.name;
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    // The first match wins, so a name holding both confetti and dust is confetti.
    if (name.find("confetti") != std::string::npos) style = Style::Confetti;
    else if (name.find("flame") != std::string::npos) style = Style::Fire;
    else if (name.find("move") != std::string::npos || name.find("dust") != std::string::npos) style = Style::Dust;
    glm::vec4 base(1);
    if (auto* r = e.GetComponent<engine::Renderer>(); r && r->sharedMaterial()) {
        auto c = r->sharedMaterial()->color;
        base = glm::vec4(c.r, c.g, c.b, 1);
    }
    static const glm::vec4 confetti[] = {{1, 0.35f, 0.4f, 1},   {1, 0.84f, 0.2f, 1}, {0.3f, 0.8f, 1, 1},
                                         {0.5f, 0.9f, 0.4f, 1}, {0.85f, 0.5f, 1, 1}, {1, 1, 1, 1}};
    glm::vec3 origin = e.transform().position();
    for (int i = 0; i < count && _particles.size() < maxParticles; ++i) {
        Particle p;
        p.style = style;
        glm::vec3 dir = glm::vec3(Next(_seed) - 0.5f, Next(_seed) - 0.5f, Next(_seed) - 0.5f) * 2.0f;
        p.position = origin;
        p.spin = Next(_seed) * 6.28f;
        switch (style) {
        case Style::Confetti:
            p.velocity = glm::vec3(dir.x * 3, 3 + Next(_seed) * 4, dir.z * 3);
            // Next stays below 1, so the index runs from 0 to 5, the last of the six colours.
            p.color = confetti[size_t(Next(_seed) * 5.99f)];
            p.life = 2.5f + Next(_seed);
            p.size = 0.12f;
            break;
        case Style::Fire:
            p.position += dir * 0.08f;
            p.velocity = glm::vec3(dir.x * 0.3f, 0.8f + Next(_seed), dir.z * 0.3f);
            p.color = glm::mix(glm::vec4(1, 0.85f, 0.2f, 0.9f), glm::vec4(1, 0.3f, 0.05f, 0.9f), Next(_seed));
            p.life = 0.35f + Next(_seed) * 0.2f;
            p.size = 0.12f;
            break;
        case Style::Dust:
            p.position += glm::vec3(dir.x * 0.2f, 0, dir.z * 0.2f);
            p.velocity = glm::vec3(dir.x * 0.4f, 0.4f + Next(_seed) * 0.4f, dir.z * 0.4f);
            p.color = glm::vec4(0.92f, 0.88f, 0.78f, 0.6f);
            p.life = 0.5f + Next(_seed) * 0.3f;
            p.size = 0.09f;
            break;
        case Style::Pieces:
            p.velocity = glm::vec3(dir.x * 2, 1.5f + Next(_seed) * 2.5f, dir.z * 2);
            p.color = base;
            p.life = 0.8f + Next(_seed) * 0.4f;
            p.size = 0.08f;
            break;
        }
        _particles.push_back(p);
    }
}

void Particles::Update(float dt) {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (rt) {
        // New systems, and systems that were played again, emit.
        for (engine::ParticleSystem& system : rt->ObjectsOfType<engine::ParticleSystem>()) {
            engine::ParticleSystem* s = &system;
            auto it = std::find_if(_emitters.begin(), _emitters.end(), [s](const Emitter& e) { return e.system.Get() == s; });
            // A system seen for the first time starts with play count 0, so one whose own count
            // has already moved on bursts in this same update.
            if (it == _emitters.end()) {
                _emitters.push_back({engine::Ref<engine::ParticleSystem>(s), 0, 0});
                it = _emitters.end() - 1;
            }
            // Skips the play count update below as well, so a play started while the system is
            // disabled still bursts once it is enabled.
            if (!s->isActiveAndEnabled() || !s->isPlaying()) continue;
            if (!s->loop) {
                if (s->playCount() != it->playCount) Emit(*s, 60);
            } else {
                // Looping systems emit 40 particles a second, and carry keeps the fraction between
                // frames. At 60 frames a second it goes 0.67, then 1.33, which emits one and
                // leaves 0.33.
                it->carry += dt * 40;
                int n = int(it->carry);
                it->carry -= float(n);
                Emit(*s, n);
            }
            it->playCount = s->playCount();
        }
    }
    std::erase_if(_emitters, [](const Emitter& e) { return !e.system; });

    for (Particle& p : _particles) {
        p.age += dt;
        // The negative value makes fire and dust speed upwards.
        float gravity = p.style == Style::Confetti ? 2.0f : (p.style == Style::Pieces ? 9.8f : -0.5f);
        p.velocity.y -= gravity * dt;
        // The loss is capped at the whole speed. Without the cap a one-second step would give a
        // factor of -0.5 and throw the piece backwards.
        if (p.style == Style::Confetti) p.velocity *= 1.0f - std::min(1.0f, 1.5f * dt);
        p.position += p.velocity * dt;
        if (p.position.y < 0.02f) {
            p.position.y = 0.02f;
            p.velocity = glm::vec3(0);
        }
        p.spin += dt * 4;
    }
    // Runs before the lists are built, so t below stays under 1 and the fade never reaches a
    // negative alpha.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });

    _instances.clear();
    _puffs.clear();
    for (const Particle& p : _particles) {
        float t = p.age / p.life;
        float size = p.size * (p.style == Style::Fire ? 1.0f - 0.7f * t : 1.0f);
        glm::vec4 c = p.color;
        // Fades slowly at first: at half its life a particle keeps 75% of its alpha.
        if (p.style != Style::Confetti) c.a *= 1.0f - t * t;
        glm::mat4 m = glm::translate(glm::mat4(1), p.position);
        if (p.style == Style::Confetti || p.style == Style::Pieces)
            m = glm::rotate(m, p.spin, glm::normalize(glm::vec3(0.3f, 1, 0.5f)));
        // Multiplied last, so it acts before the rotation and flattens confetti along its own
        // axis, not the world's.
        m = glm::scale(m, glm::vec3(size, p.style == Style::Confetti ? size * 0.15f : size, size));
        (p.style == Style::Fire || p.style == Style::Dust ? _puffs : _instances).push_back({m, c});
    }
}

}  // namespace render
