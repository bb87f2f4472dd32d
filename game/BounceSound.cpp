#include "game/BounceSound.h"
#include "engine/core/Entity.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/presentation/AudioSource.h"
#include <cmath>

void BounceSound::Fields(engine::FieldVisitor& f) {
    f.Type("BounceSound");
    f("source", source);
    f("minSpeed", minSpeed);
    f("fullSpeed", fullSpeed);
    f("volume", volume);
}

void BounceSound::OnCollisionEnter(engine::Collision& collision) {
    if (!source || !collision.entity().CompareTag("Ground")) return;
    // How hard it lands is the speed into the surface; a contact without a normal counts whole.
    glm::vec3 v = collision.relativeVelocity;
    float speed = glm::length(collision.normal) > 0.5f ? std::fabs(glm::dot(v, collision.normal)) : glm::length(v);
    if (speed < minSpeed) return;
    source->volume = volume * engine::Mathf::Clamp01(fullSpeed > 0 ? speed / fullSpeed : 1.0f);
    source->Play();
}
