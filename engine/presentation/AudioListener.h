#pragma once

namespace engine {

// The ears of the scene; its volume scales every sound (0 mutes the game).
class AudioListener {
public:
    static float volume() { return _volume; }
    static void SetVolume(float v) { _volume = v < 0 ? 0 : (v > 1 ? 1 : v); }

private:
    static inline float _volume = 1;
};

}  // namespace engine
