#include "engine/input/InputSystem.h"
#include <algorithm>
#include <utility>

namespace engine {

void InputSystem::AddCover(InputCover& cover) {
    if (std::find(_covers.begin(), _covers.end(), &cover) == _covers.end()) _covers.push_back(&cover);
}

void InputSystem::ClearCovers() {
    _covers.clear();
    if (_claimedBy != _canvas) _claimedBy = nullptr;
}

void InputSystem::SetCanvas(InputCover* canvas) {
    if (_claimedBy == _canvas) _claimedBy = nullptr;
    _canvas = canvas;
}

InputCover* InputSystem::Owner(glm::vec2 at) {
    for (InputCover* c : _covers)
        if (c->Claim(at)) return c;
    if (_canvas && _canvas->Claim(at)) return _canvas;
    return nullptr;
}

void InputSystem::BeforeFrame() {
    // The one place where the source's states enter the path.
    PointerState state = _source ? _source->Poll() : PointerState{};
    bool down = state.held && !_wasHeld, up = !state.held && _wasHeld;
    _wasHeld = state.held;
    if (down) {
        _claimedBy = Owner(state.position);
        _claimed = _claimedBy != nullptr;
    }
    if (_claimed) {
        if (up) {
            _claimed = false;
            // A release may run the game's code (a click loads a scene): the path is settled first.
            if (InputCover* owner = std::exchange(_claimedBy, nullptr)) owner->Release(state.position);
        }
        state.held = false;
        state.touchCount = 0;
    }
    Input::Feed(state);
}

}  // namespace engine
