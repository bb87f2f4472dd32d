#pragma once
#include "engine/core/Component.h"
#include "engine/presentation/AudioClip.h"
#include <memory>
#include <string>

namespace engine {

// A sound emitter. Without an audio device it keeps time instead: after Play it counts as
// playing for the clip's length divided by the pitch in real time (sounds ignore the time
// scale), or, when no clip length is known, for `duration` seconds, or until the next frame when
// that is 0. A looping source plays until Stop. The audio output of the renderer reads
// playCount() and the fields to know what to sound.
class AudioSource : public Component {
public:
    std::string clipName;             // assets/audio/NAME.wav or .ogg, loaded on Awake
    std::shared_ptr<AudioClip> clip;  // the sound; may be set in code
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    float duration = 0;  // stand-in length for a source without a known clip

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void OnDisable() override { Stop(); }

    void Play();
    void Stop();
    bool isPlaying() const;
    int playCount() const { return _playCount; }
    float pitchAtLastPlay() const { return _lastPitch; }

private:
    bool _playing = false;
    double _startedAt = 0;
    long long _startFrame = 0;
    int _playCount = 0;
    float _lastPitch = 1;
};

}  // namespace engine
