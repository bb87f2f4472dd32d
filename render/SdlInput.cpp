#include "render/SdlInput.h"
#include "render/AdPlaceholder.h"
#include "render/ImGuiGuiBackend.h"
#include <SDL.h>
#include <cfloat>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

namespace render {

SdlInput::Owner SdlInput::OwnerAt(glm::vec2 window) const {
    // The card hides the presses it takes from the game path itself (AdPlaceholder::Filter).
    if (_cover && _cover->takesPresses()) return Owner::Game;
    if (_gui && ImGui::GetCurrentContext() && _gui->Covers(window.x, window.y)) return Owner::Gui;
    return Owner::Game;
}

engine::PointerState SdlInput::Poll() {
    _releaseLater = _guiReleaseLater = false;
    bool gameDown = false, guiDown = false;
    bool imgui = ImGui::GetCurrentContext() != nullptr;
    auto press = [&](Owner& owner) {
        owner = OwnerAt(_window);
        (owner == Owner::Gui ? guiDown : gameDown) = true;
    };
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
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && _mouseOwner == Owner::None) {
                _window = {float(e.button.x), float(e.button.y)};
                _pointerKnown = true;
                press(_mouseOwner);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                _window = {float(e.button.x), float(e.button.y)};
                _mouseOwner = Owner::None;
            }
            break;
        case SDL_FINGERDOWN:
            if (_fingerOwner != Owner::None) break;  // the first finger only
            _finger = e.tfinger.fingerId;
            // Touch positions are 0..1 of the window.
            _window = {e.tfinger.x * float(_viewport.width), e.tfinger.y * float(_viewport.height)};
            _pointerKnown = true;
            press(_fingerOwner);
            break;
        case SDL_FINGERMOTION:
            if (_fingerOwner != Owner::None && e.tfinger.fingerId == _finger)
                _window = {e.tfinger.x * float(_viewport.width), e.tfinger.y * float(_viewport.height)};
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId == _finger) _fingerOwner = Owner::None;
            break;
        default: break;
        }
    }
    bool gameHeld = _mouseOwner == Owner::Game || _fingerOwner == Owner::Game;
    bool guiHeld = _mouseOwner == Owner::Gui || _fingerOwner == Owner::Gui;
    _releaseLater = gameDown && !gameHeld;
    _guiReleaseLater = guiDown && !guiHeld;
    _guiHeld = guiHeld || _guiReleaseLater;
    engine::PointerState s;
    // Window coordinates (y down) to the reference screen (y up).
    s.position = {(_window.x - _viewport.origin.x) / _viewport.scale, (_viewport.origin.y - _window.y) / _viewport.scale};
    s.held = gameHeld || _releaseLater;
    s.touchCount = s.held ? 1 : 0;
    return _cover ? _cover->Filter(s) : s;
}

void SdlInput::FeedImGui() const {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = _pointerKnown ? ImVec2(_window.x, _window.y) : ImVec2(-FLT_MAX, -FLT_MAX);
    io.MouseDown[0] = _guiHeld;
    io.MouseDown[1] = io.MouseDown[2] = false;
}

}  // namespace render
