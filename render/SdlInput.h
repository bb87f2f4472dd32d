#pragma once
#include "engine/input/Input.h"
#include "render/CanvasDrawer.h"
#include <SDL_touch.h>

namespace render {

class ImGuiGuiBackend;

// The window's pointer as a source of the input path: the mouse's left button is the finger,
// and a touch screen's first finger counts too. Each Poll pumps the window's events first.
// Positions are mapped from the window to the game's reference screen through the viewport. A
// click shorter than a frame still shows as one frame held, then released. What covers the
// game (the ad card, the ImGui windows) takes its presses further along the path; ImGui is
// handed the pointer held only for a press its windows took.
class SdlInput : public engine::InputSource {
public:
    engine::PointerState Poll() override;
    void SetViewport(const Viewport& viewport) { _viewport = viewport; }
    // The interface windows whose presses go to ImGui.
    void SetGuiWindows(const ImGuiGuiBackend* gui) { _gui = gui; }
    // Hands ImGui the pointer of this frame: where it is, and held only for a press of its own.
    // Called between the SDL backend's new frame (which reads the mouse its own way) and ImGui's.
    void FeedImGui() const;
    bool quitRequested() const { return _quit; }

private:
    Viewport _viewport;
    const ImGuiGuiBackend* _gui = nullptr;
    glm::vec2 _window{0};  // last pointer position in window pixels
    bool _pointerKnown = false;
    bool _mouseHeld = false, _fingerHeld = false;
    SDL_FingerID _finger = 0;  // the touch screen's finger that is the pointer
    bool _quit = false;
};

}  // namespace render
