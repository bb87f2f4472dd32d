// Animation data, from any bytes read as a clip and as a state machine (whose clips are the
// game's own): each parses or fails with one line naming its source, and what parses keeps the
// promises sampling relies on (keys in time order, states and transitions that exist).
#include "FuzzSupport.h"
#include "engine/animation/AnimationStateMachine.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"

using fuzz::Check;

namespace {
bool OneLineNaming(const std::string& error, const std::string& source) {
    return error.rfind(source + ": ", 0) == 0 && error.find('\n') == std::string::npos;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Context::Scope run;
    auto clip = engine::AnimationClip::Parse(fuzz::Text(data, size), "Fuzz.json");
    if (!clip) {
        Check(OneLineNaming(clip.error(), "Fuzz.json"));
    } else {
        Check((*clip)->length >= 0);
        for (const auto& track : (*clip)->tracks) {
            Check(!track.keys.empty());
            for (size_t k = 1; k < track.keys.size(); ++k) Check(track.keys[k].time > track.keys[k - 1].time);
            for (float t : {-1.0f, 0.0f, track.keys.back().time * 0.5f, track.keys.back().time + 1}) (void)track.Sample(t);
        }
    }
    auto machine = engine::AnimationStateMachine::Parse(fuzz::Text(data, size), "FuzzStates.json");
    if (!machine) {
        Check(OneLineNaming(machine.error(), "FuzzStates.json"));
        return 0;
    }
    const auto& m = **machine;
    Check(!m.states.empty() && m.Find(m.start) >= 0 && m.transitionsFrom.size() == m.states.size());
    for (const auto& t : m.transitions) Check(t.toState >= 0 && t.toState < int(m.states.size()));
    return 0;
}
