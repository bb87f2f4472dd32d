#pragma once
#include "engine/presentation/Texture2D.h"
#include <chrono>
#include <memory>
#include <string>

struct SDL_Window;

namespace render {

// An SDL2 window with an OpenGL 3.3 core context. Without a display (no DISPLAY or
// WAYLAND_DISPLAY, and no SDL_VIDEODRIVER chosen) it uses SDL's offscreen driver, which
// draws through EGL on Mesa.
class Window {
public:
    struct Options {
        int width = 540, height = 960;
        bool visible = true;
        bool resizable = true;
        // Swaps wait for the display's refresh, and none comes sooner than one refresh after the
        // last: a driver that ignores the swap interval (Xvfb, many desktops) would otherwise
        // draw flat out. Off, frames come as fast as they are drawn (benchmarks, pictures).
        bool vsync = false;
        std::string title = "Tennis";
    };
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // False, with one line in `error`, when no window or context can be made.
    bool Open(const Options& options, std::string& error);
    bool open() const { return _window != nullptr; }
    SDL_Window* handle() const { return _window; }
    void* context() const { return _context; }
    // The drawable size in pixels.
    int width() const;
    int height() const;
    void Swap();
    // The pixels drawn so far into the default framebuffer (before Swap).
    std::shared_ptr<engine::Texture2D> ReadPixels() const;

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::chrono::steady_clock::duration _refresh{};  // zero: swaps are not held back
    std::chrono::steady_clock::time_point _swapDue{};
};

}  // namespace render
