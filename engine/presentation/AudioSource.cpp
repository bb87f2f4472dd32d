#include "engine/presentation/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include <cmath>
#include <map>

namespace engine {

namespace {
// Clips named in data are decoded once and shared by every source that names them.
std::shared_ptr<AudioClip> LoadClip(const std::string& name) {
    static std::map<std::string, std::weak_ptr<AudioClip>> loaded;
    if (auto c = loaded[name].lock()) return c;
    for (const char* ext : {".wav", ".ogg"}) {
        auto text = Assets::ReadFile(Assets::Path("audio/" + name + ext));
        if (!text) continue;
        auto clip = AudioClip::Decode(std::vector<uint8_t>(text->begin(), text->end()));
        if (!clip) break;
        clip->name = name;
        loaded[name] = clip;
        return clip;
    }
    return nullptr;
}
}  // namespace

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
        clip = LoadClip(clipName);
        if (!clip) Log::Warning("AudioSource: no sound named '" + clipName + "' in the assets' audio folder");
    }
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    _playing = true;
    _startedAt = Time::realtimeSinceStartup();
    _startFrame = Time::frameCount();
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
    return Time::realtimeSinceStartup() - _startedAt < length / rate;
}

}  // namespace engine
