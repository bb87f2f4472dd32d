#pragma once
#include "engine/core/FrameSystem.h"
#include "engine/input/Input.h"

namespace engine {

// Reads the input source at the start of every frame.
class InputSystem : public FrameSystem {
public:
    explicit InputSystem(InputSource* source = nullptr) : _source(source) {}
    int order() const override { return -100; }
    void SetSource(InputSource* source) { _source = source; }
    void BeforeFrame() override {
        if (_source) Input::Feed(_source->Poll());
        else Input::Feed({});
    }

private:
    InputSource* _source;
};

}  // namespace engine
