#include "engine/presentation/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include <cmath>

namespace engine {

void AudioSource::Fields(FieldVisitor& f) {
    f.Type("AudioSource");
    f("clip", clipName);
    f("volume", volume);
    f("pitch", pitch);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("duration", duration);
}

void AudioSource::Awake() {
    if (!clip && !clipName.empty()) {
        // Clips named in data are decoded once and shared by every source that names them.
        auto loaded = Load<AudioClip>(clipName);
        if (loaded) clip = *loaded;
        else Log::Warning("AudioSource on " + entity().Path() + ": " + loaded.error());
    }
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    _playing = true;
    _startedAt = Time::realtimeSinceStartup();
    _startFrame = Time::frameCount();
    // Later changes to pitch don't move the end of this play.
    _lastPitch = pitch;
    ++_playCount;
}

void AudioSource::Stop() { _playing = false; }

bool AudioSource::isPlaying() const {
    if (!_playing) return false;
    if (loop) return true;
    float length = clip && clip->length() > 0 ? clip->length() : duration;
    if (length <= 0) return Time::frameCount() == _startFrame;
    // A pitch of 0 holds the sound, as a stopped tape would.
    float rate = std::fabs(_lastPitch);
    if (rate < 1e-6f) return true;
    // A 3-second clip at pitch -1.5 lasts 2 seconds.
    return Time::realtimeSinceStartup() - _startedAt < length / rate;
}

}  // namespace engine
