#pragma once
#include "engine/core/FrameSystem.h"

namespace engine {

// Moves HTTP transfers on before the frame's updates, so a behaviour sees a request done in
// the same frame for all its readers.
class HttpSystem : public FrameSystem {
public:
    int order() const override { return 10; }  // after input
    void BeforeFrame() override;
};

}  // namespace engine
