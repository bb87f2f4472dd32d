#pragma once
#include "engine/core/Load.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved float samples in -1..1.
class AudioClip {
public:
    std::string name;
    int channels = 0;
    int frequency = 0;
    // Sample frames per channel; kept after UnloadAudioData so the length stays known.
    int64_t samples = 0;
    std::vector<float> data;

    float length() const { return frequency > 0 ? float(double(samples) / frequency) : 0.0f; }
    bool loaded() const { return !data.empty(); }
    void UnloadAudioData() {
        data = {};
        data.shrink_to_fit();
    }

    // WAV (PCM 8/16/24/32 bit, float 32 bit) or Ogg Vorbis; nullptr for anything else.
    static std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& bytes);
};

// A sound of the assets, engine::Load<AudioClip>(name): audio/NAME.wav or, failing that,
// audio/NAME.ogg, decoded once and shared while any source holds it.
template <>
struct AssetFile<AudioClip> {
    static constexpr const char* kind = "sound";
    static constexpr bool forTheRun = false;
    static Result<std::shared_ptr<AudioClip>> Read(const std::string& name);
};

}  // namespace engine
