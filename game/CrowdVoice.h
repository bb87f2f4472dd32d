#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}
class VisitorSpawner;

// The crowd heard as well as seen: a cheer with each of its cheers and a groan with each of its
// gestures of despair. Empty stands make no sound.
class CrowdVoice : public engine::Behaviour {
public:
    engine::Ref<VisitorSpawner> crowd;
    engine::Ref<engine::AudioSource> cheerAudio, groanAudio;

    void Fields(engine::FieldVisitor& f) override;
    void LateUpdate() override;

private:
    int _cheers = 0, _groans = 0;  // gestures already voiced
};
