#pragma once
#include "engine/input/Input.h"
#include "engine/replay/ReplayFrame.h"
#include <cstddef>
#include <vector>

namespace engine {

// A recorded session's pointer, given back one frame per poll, in order. Past the last frame
// the pointer rests as it last was (the host's closing frame).
class ReplayInput : public InputSource {
public:
    explicit ReplayInput(std::vector<ReplayFrame> frames) : _frames(std::move(frames)) {}
    PointerState Poll() override;

    bool done() const { return _next >= _frames.size(); }
    // The time of the frame the next poll belongs to.
    float nextFrameTime() const { return done() ? 0.0f : _frames[_next].frameTime; }
    size_t played() const { return _next; }
    size_t size() const { return _frames.size(); }

private:
    std::vector<ReplayFrame> _frames;
    size_t _next = 0;
    PointerState _last;
};

}  // namespace engine
