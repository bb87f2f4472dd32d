#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

// Makes every landing of its ball heard, louder the harder it lands, so a rally can be followed
// by ear. A ball's last little hops stay quiet.
class BounceSound : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> source;
    float minSpeed = 0;   // landing speed, units per second, below which a contact is silent
    float fullSpeed = 1;  // landing speed heard at the source's full volume
    float volume = 1;     // the source's volume for a landing at `fullSpeed` or faster

    void Fields(engine::FieldVisitor& f) override;
    void OnCollisionEnter(engine::Collision& collision) override;
};
