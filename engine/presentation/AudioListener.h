#pragma once
#include "engine/core/Context.h"

namespace engine {

// The ears of the scene; its volume, kept by the current context, scales every sound (0 mutes
// the game).
class AudioListener {
public:
    static float volume() { return Volume().volume; }
    static void SetVolume(float v) { Volume().volume = v < 0 ? 0 : (v > 1 ? 1 : v); }

private:
    struct State {
        float volume = 1;
    };
    static State& Volume() { return Context::Current().Get<State>(); }
};

}  // namespace engine
