#pragma once
#include "engine/core/FrameSystem.h"
#include "engine/ui/GuiBackend.h"

namespace engine {

// Draws the immediate-mode interface at the end of every frame: each active, enabled
// behaviour's OnGui, in creation order, with the settings reset to white and enabled first.
class GuiSystem : public FrameSystem {
public:
    explicit GuiSystem(GuiBackend& backend) : _backend(backend) {}
    int order() const override { return 100; }  // over whatever else draws
    void Draw() override;
    GuiBackend& backend() { return _backend; }

private:
    GuiBackend& _backend;
};

}  // namespace engine
