#pragma once
#include <SDL.h>
#include <glm/vec2.hpp>

// Events pushed into SDL's own queue, so a press travels the window's whole input path as a
// player's does: SDL, then whatever covers the game, then the interface, then the touch.
inline void PushMouse(Uint32 type, glm::ivec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = at.x;
        e.motion.y = at.y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = at.x;
        e.button.y = at.y;
    }
    SDL_PushEvent(&e);
}

// A left click at a pixel of the window: the press and the release, both queued at once.
inline void PushClick(glm::ivec2 at) {
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    PushMouse(SDL_MOUSEBUTTONUP, at);
}
