#pragma once

namespace engine {

// An engine module that takes part in the frame: input and HTTP before physics, the physics
// world in fixed steps, drawing at the end. Lower `order` runs first within a step.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual int order() const { return 0; }
    virtual void BeforeFrame() {}        // step 2: read input, pump transfers
    virtual void FixedStep(float dt) {}  // step 3: one physics step, then its contact events
    virtual void Draw() {}               // step 8: after destroyed entities are removed
    virtual void OnSceneUnloading() {}   // before a scene's entities are destroyed
};

}  // namespace engine
