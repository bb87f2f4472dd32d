#include "render/SdlInput.h"
#include "render/ImGuiGuiBackend.h"
#include <SDL.h>
#include <cfloat>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

namespace render {

engine::PointerState SdlInput::Poll() {
    bool pressed = false;  // a press began during this poll
    bool imgui = ImGui::GetCurrentContext() != nullptr;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERDOWN ||
                       e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION;
        // ImGui's share of the pointer is handed to it by FeedImGui; keys, text, the wheel and
        // the window's own events go to it as they come.
        if (imgui && !pointer) ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
        case SDL_QUIT: _quit = true; break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                _window = {float(e.motion.x), float(e.motion.y)};
                _pointerKnown = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !_mouseHeld) {
                _window = {float(e.button.x), float(e.button.y)};
                _pointerKnown = true;
                _mouseHeld = pressed = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                _window = {float(e.button.x), float(e.button.y)};
                _mouseHeld = false;
            }
            break;
        case SDL_FINGERDOWN:
            if (_fingerHeld) break;  // the first finger only
            _finger = e.tfinger.fingerId;
            // Touch positions are 0..1 of the window.
            _window = {e.tfinger.x * float(_viewport.width), e.tfinger.y * float(_viewport.height)};
            _pointerKnown = true;
            _fingerHeld = pressed = true;
            break;
        case SDL_FINGERMOTION:
            if (_fingerHeld && e.tfinger.fingerId == _finger)
                _window = {e.tfinger.x * float(_viewport.width), e.tfinger.y * float(_viewport.height)};
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId == _finger) _fingerHeld = false;
            break;
        default: break;
        }
    }
    engine::PointerState s;
    // Window coordinates (y down) to the reference screen (y up).
    s.position = {(_window.x - _viewport.origin.x) / _viewport.scale, (_viewport.origin.y - _window.y) / _viewport.scale};
    // A press released before this poll is held for this frame; the next one sees it end.
    s.held = _mouseHeld || _fingerHeld || pressed;
    s.touchCount = s.held ? 1 : 0;
    return s;
}

void SdlInput::FeedImGui() const {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = _pointerKnown ? ImVec2(_window.x, _window.y) : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = _gui && _gui->pressed();
    io.MouseDown[1] = io.MouseDown[2] = false;
}

}  // namespace render
