#pragma once
#include "engine/input/Input.h"
#include "engine/replay/ReplayFrame.h"
#include <vector>

namespace engine {

// Stands where an input source's states enter the host's input path and keeps, frame by frame,
// the frame's time and what the source gave, passing it on unchanged. Without a source the
// pointer stays up, as the host's own would.
class RecordingInput : public InputSource {
public:
    explicit RecordingInput(InputSource* inner) : _inner(inner) {}
    PointerState Poll() override;

    // Frames are kept from Start until Stop (the host's closing frame is not the session's).
    void Start() { _recording = true; }
    void Stop() { _recording = false; }
    const std::vector<ReplayFrame>& frames() const { return _frames; }
    std::vector<ReplayFrame> TakeFrames() { return std::move(_frames); }

private:
    InputSource* _inner;
    bool _recording = false;
    std::vector<ReplayFrame> _frames;
};

}  // namespace engine
