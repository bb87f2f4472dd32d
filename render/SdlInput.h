#pragma once
#include "engine/input/Input.h"
#include "render/CanvasDrawer.h"

namespace render {

class AdPlaceholder;

// The window's pointer: the mouse's left button is the finger, and a touch screen's first
// finger counts too. Each Poll pumps the window's events first (ImGui sees them as well, and
// keeps the presses it takes for its own windows). Positions are mapped from the window to
// the game's reference screen through the viewport. A click shorter than a frame still shows
// as one frame held, then released.
class SdlInput : public engine::InputSource {
public:
    engine::PointerState Poll() override;
    void SetViewport(const Viewport& viewport) { _viewport = viewport; }
    // A full-screen ad card that takes the pointer, and the presses ImGui would get, while it is up.
    void SetCover(AdPlaceholder* cover) { _cover = cover; }
    bool quitRequested() const { return _quit; }

private:
    Viewport _viewport;
    AdPlaceholder* _cover = nullptr;
    glm::vec2 _window{0};  // last pointer position in window pixels
    bool _mouseHeld = false, _fingerHeld = false;
    bool _quit = false;
    bool _releaseLater = false;  // a click that began and ended between two frames
};

} // namespace render
