#pragma once
#include "engine/input/Input.h"
#include "render/CanvasDrawer.h"
#include <SDL_touch.h>

namespace render {

class AdPlaceholder;
class ImGuiGuiBackend;

// The window's pointer: the mouse's left button is the finger, and a touch screen's first
// finger counts too. Each Poll pumps the window's events first. A press belongs to what it
// begins on, until it ends: the ad card while one is up, else a window of the immediate-mode
// interface (the developer console) that the last frame drew there, else the game. ImGui gets
// only the presses of its windows, the game only its own. Positions are mapped from the window
// to the game's reference screen through the viewport. A click shorter than a frame still shows
// as one frame held, then released.
class SdlInput : public engine::InputSource {
public:
    engine::PointerState Poll() override;
    void SetViewport(const Viewport& viewport) { _viewport = viewport; }
    // A full-screen ad card that takes the pointer, and the presses ImGui would get, while it is up.
    void SetCover(AdPlaceholder* cover) { _cover = cover; }
    // The interface windows whose presses go to ImGui.
    void SetGuiWindows(const ImGuiGuiBackend* gui) { _gui = gui; }
    // Hands ImGui the pointer of this frame: where it is, and held only for a press of its own.
    // Called between the SDL backend's new frame (which reads the mouse its own way) and ImGui's.
    void FeedImGui() const;
    bool quitRequested() const { return _quit; }

private:
    enum class Owner { None, Game, Gui };
    // Where a press beginning at this point of the window goes.
    Owner OwnerAt(glm::vec2 window) const;

    Viewport _viewport;
    AdPlaceholder* _cover = nullptr;
    const ImGuiGuiBackend* _gui = nullptr;
    glm::vec2 _window{0};  // last pointer position in window pixels
    bool _pointerKnown = false;
    bool _mouseHeld = false, _fingerHeld = false;
    Owner _mouseOwner = Owner::None, _fingerOwner = Owner::None;
    SDL_FingerID _finger = 0;  // the touch screen's finger that is the pointer
    bool _guiHeld = false;
    bool _quit = false;
    bool _releaseLater = false, _guiReleaseLater = false;  // a click that began and ended between two frames
};

}  // namespace render
