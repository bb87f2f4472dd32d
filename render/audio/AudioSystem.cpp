/*
 * Plays the engine's audio sources through a pool of OpenAL sources, the voices. Draw runs once a
 * frame: it stops voices whose source went quiet, then compares each playing source's play count
 * with the one its voice last answered and starts the clip when they differ. VoiceFor finds the
 * voice and BufferFor the uploaded samples, which are kept per clip and outlive a scene, while the
 * voices do not.
 */
#include "render/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/presentation/AudioClip.h"
#include "engine/presentation/AudioListener.h"
#include "engine/presentation/AudioSource.h"
#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cstdint>

namespace render {

namespace {
// Enough for every stroke, point sound and the music at once; a sound beyond it waits for a
// voice to finish rather than cutting one off.
constexpr size_t kMaxVoices = 32;
}  // namespace

// Either device and context are both set, with the context current, or both are null; the other
// methods test _context alone.
AudioSystem::AudioSystem(std::string deviceName) {
    _device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (_device) _context = alcCreateContext(_device, nullptr);
    if (_context && alcMakeContextCurrent(_context)) return;
    if (_context) alcDestroyContext(_context);
    if (_device) alcCloseDevice(_device);
    _context = nullptr;
    _device = nullptr;
    // Said once, here: the frames that follow play nothing and say nothing.
    engine::Log::Warning("Audio: no sound device" + (deviceName.empty() ? std::string() : " '" + deviceName + "'") +
                         "; the game runs silent");
}

AudioSystem::~AudioSystem() {
    if (!_context) return;
    // OpenAL refuses to delete a buffer still attached to a source, so the sources go first. The
    // context is let go before it is destroyed, and the device closes last.
    StopAll();
    for (auto& b : _buffers) alDeleteBuffers(1, &b.alBuffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

void AudioSystem::StopAll() {
    for (auto& v : _voices) {
        alSourceStop(v.alSource);
        alDeleteSources(1, &v.alSource);
    }
    _voices.clear();
}

void AudioSystem::OnSceneUnloading() {
    if (_context) StopAll();
}

// Finds the buffer already made for this clip, or converts and uploads the samples; 0 when that
// cannot be done. `clip` must not be null. The sweep ends at a match, so that call tidies only the
// entries before it.
unsigned AudioSystem::BufferFor(const std::shared_ptr<engine::AudioClip>& clip) {
    // Buffers of clips nobody holds any more are freed as they are found.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (auto held = it->clip.lock()) {
            if (held == clip) return it->alBuffer;
            ++it;
        } else if (std::none_of(_voices.begin(), _voices.end(), [&](const Voice& v) {
                       ALint b = 0;
                       alGetSourcei(v.alSource, AL_BUFFER, &b);
                       return ALuint(b) == it->alBuffer;
                   })) {
            alDeleteBuffers(1, &it->alBuffer);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
    if (!clip->loaded() || clip->frequency <= 0 || (clip->channels != 1 && clip->channels != 2)) return 0;
    std::vector<int16_t> pcm(clip->data.size());
    // Clamped first, since a sample past 1 would not fit 16 bits: 1.5 becomes 32767, and 0.5 gives
    // 16383.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(std::clamp(clip->data[i], -1.0f, 1.0f) * 32767.0f);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 ALsizei(pcm.size() * sizeof(int16_t)), clip->frequency);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    _buffers.push_back({clip, buffer});
    return buffer;
}

// Tries the source's own voice, then the first idle one, then a new one; null when all are busy or
// OpenAL gives no more. The pointer is into _voices and holds only until the vector grows or is
// cleared.
AudioSystem::Voice* AudioSystem::VoiceFor(engine::AudioSource& source) {
    for (auto& v : _voices)
        if (v.source.Get() == &source) return &v;
    // A voice whose source is gone or quiet is taken over.
    for (auto& v : _voices) {
        ALint state = 0;
        alGetSourcei(v.alSource, AL_SOURCE_STATE, &state);
        if (!v.source || state != AL_PLAYING) {
            alSourceStop(v.alSource);
            v.source = &source;
            v.playCount = 0;
            return &v;
        }
    }
    if (_voices.size() >= kMaxVoices) return nullptr;
    Voice v;
    alGenSources(1, &v.alSource);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    // Position 0 relative to the listener: no fading with distance.
    alSourcei(v.alSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.alSource, AL_POSITION, 0, 0, 0);
    v.source = &source;
    _voices.push_back(v);
    return &_voices.back();
}

void AudioSystem::Draw() {
    if (!_context) return;
    alListenerf(AL_GAIN, engine::AudioListener::volume());
    // Sources that stopped or died fall silent.
    for (auto& v : _voices) {
        engine::AudioSource* s = v.source.Get();
        if (!s || !s->isPlaying() || !s->isActiveAndEnabled()) {
            alSourceStop(v.alSource);
            if (!s) v.source = nullptr;
        }
    }
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    if (!runtime) return;
    for (engine::AudioSource& source : runtime->ObjectsOfType<engine::AudioSource>()) {
        engine::AudioSource* s = &source;
        if (!s->clip || !s->isPlaying()) continue;
        Voice* known = nullptr;
        for (auto& v : _voices)
            if (v.source.Get() == s) known = &v;
        // A count that moved on means the source was played again: a voice that answered 2
        // restarts for 3. Two plays between frames start the clip once.
        bool fresh = !known || known->playCount != s->playCount();
        if (!fresh) {
            // A known voice follows pitch and volume every frame, while clip and loop are read
            // only at a start. OpenAL takes neither a pitch of 0 nor a negative gain, hence the
            // floors.
            alSourcef(known->alSource, AL_PITCH, std::max(0.01f, s->pitch));
            alSourcef(known->alSource, AL_GAIN, std::max(0.0f, s->volume));
            continue;
        }
        Voice* v = known ? known : VoiceFor(*s);
        // No play count is noted here, so a source that is still playing asks again next frame.
        if (!v) continue;
        ALuint buffer = BufferFor(s->clip);
        // Noted even without a buffer, so a clip that cannot be played is not tried every frame
        // while the source keeps this voice.
        v->playCount = s->playCount();
        if (!buffer) continue;
        // OpenAL does not let a playing source change its buffer.
        alSourceStop(v->alSource);
        alSourcei(v->alSource, AL_BUFFER, ALint(buffer));
        alSourcef(v->alSource, AL_PITCH, std::max(0.01f, s->pitch));
        alSourcef(v->alSource, AL_GAIN, std::max(0.0f, s->volume));
        alSourcei(v->alSource, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(v->alSource);
    }
}

// Asks OpenAL and not the sources, so a clip that has run out no longer counts.
int AudioSystem::playingCount() const {
    if (!_context) return 0;
    int n = 0;
    for (const auto& v : _voices) {
        ALint state = 0;
        alGetSourcei(v.alSource, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING;
    }
    return n;
}

bool AudioSystem::IsSounding(const engine::AudioSource& source) const {
    if (!_context) return false;
    for (const auto& v : _voices) {
        if (v.source.Get() != &source) continue;
        ALint state = 0;
        alGetSourcei(v.alSource, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    return false;
}

}  // namespace render
