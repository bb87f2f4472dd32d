/*
 * Drains the SDL event queue into one pointer state per call, merging the left mouse button with
 * touch. Held flags and the last position carry over between calls, and the viewport, whose scale
 * must not be zero, maps that position to the reference screen.
 */
#include "render/SdlInput.h"
#include "render/AdPlaceholder.h"
#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

namespace render {

engine::PointerState SdlInput::Poll() {
    SDL_Event e;
    bool wentDown = false;
    // Cleared before the queue is read, so a new press in it can still set the flags.
    if (_releaseLater) {
        _releaseLater = false;
        _mouseHeld = _fingerHeld = false;
    }
    bool imgui = ImGui::GetCurrentContext() != nullptr;
    while (SDL_PollEvent(&e)) {
        bool covered = _cover && _cover->takesPresses();
        bool press = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
        // Releases still reach ImGui under a cover, so a button it saw pressed does not stay down.
        if (imgui && !(covered && press)) ImGui_ImplSDL2_ProcessEvent(&e);
        bool mine = covered || !imgui || !ImGui::GetIO().WantCaptureMouse;
        switch (e.type) {
        case SDL_QUIT: _quit = true; break;
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes from touches are skipped, as the finger cases handle
            // those.
            if (e.motion.which != SDL_TOUCH_MOUSEID) _window = {float(e.motion.x), float(e.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mine) {
                _window = {float(e.button.x), float(e.button.y)};
                _mouseHeld = true;
                wentDown = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // `mine` is not asked here: a drag ending over an ImGui window must still let go.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                _window = {float(e.button.x), float(e.button.y)};
                _mouseHeld = false;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            if (e.type == SDL_FINGERDOWN && !mine) break;
            // Touch positions are 0..1 of the window.
            _window = {e.tfinger.x * float(_viewport.width), e.tfinger.y * float(_viewport.height)};
            wentDown |= e.type == SDL_FINGERDOWN;
            _fingerHeld = true;
            break;
        case SDL_FINGERUP: _fingerHeld = false; break;
        default: break;
        }
    }
    bool held = _mouseHeld || _fingerHeld;
    // A tap that starts and ends within one call is reported held now and released on the next.
    if (wentDown && !held) _releaseLater = true;
    engine::PointerState s;
    // Window coordinates (y down) to the reference screen (y up).
    s.position = {(_window.x - _viewport.origin.x) / _viewport.scale, (_viewport.origin.y - _window.y) / _viewport.scale};
    s.held = held || _releaseLater;
    s.touchCount = s.held ? 1 : 0;
    return _cover ? _cover->Filter(s) : s;
}

} // namespace render
