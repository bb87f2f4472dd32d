#pragma once
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include <memory>
#include <string>
#include <vector>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace render {

// The game's sound: after every frame each audio source that was played since the last frame
// starts its clip with its pitch and volume, a source that stopped (or died) falls silent,
// and the listener's gain is the game's sound switch. The sounds are not placed in space: a
// phone game's effects play at the same loudness wherever they come from. Without a sound
// device the game runs silent and says so once.
class AudioSystem : public engine::FrameSystem {
public:
    // The device OpenAL offers by default, or the one named.
    explicit AudioSystem(std::string deviceName = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    int order() const override { return 150; }  // after the frame's game code, before drawing
    void Draw() override;
    void OnSceneUnloading() override;

    bool hasDevice() const { return _context != nullptr; }
    // Sources sounding now, for tests.
    int playingCount() const;
    // Whether this source's clip is sounding now, for tests.
    bool IsSounding(const engine::AudioSource& source) const;

private:
    struct Voice {
        engine::Ref<engine::AudioSource> source;
        unsigned alSource = 0;
        int playCount = 0;  // the source's play count this voice answered
    };
    struct Buffer {
        std::weak_ptr<engine::AudioClip> clip;
        unsigned alBuffer = 0;
    };
    unsigned BufferFor(const std::shared_ptr<engine::AudioClip>& clip);
    Voice* VoiceFor(engine::AudioSource& source);
    void StopAll();

    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    std::vector<Voice> _voices;
    std::vector<Buffer> _buffers;
};

}  // namespace render
