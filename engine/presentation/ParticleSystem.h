#pragma once
#include "engine/core/Component.h"

namespace engine {

// An effect that emits while it plays; the renderer draws the particles.
class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool loop = true;

    void Fields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }

    void Play();
    void Stop() { _playing = false; }
    bool isPlaying() const { return _playing; }
    int playCount() const { return _playCount; }

private:
    bool _playing = false;
    int _playCount = 0;
};

}  // namespace engine
