#include "render/Window.h"
#include "engine/core/Log.h"
#include "render/Gl.h"
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace render {

// SDL's video stays up for the life of the process once a window has opened: quitting it
// unloads the GL driver, which leaves its own allocations behind, and the next window would
// load it again.
Window::~Window() {
    // The context goes before the window it was created for.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

bool Window::Open(const Options& o, std::string& error) {
#ifndef __EMSCRIPTEN__  // a page always has its canvas
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
#endif
    if (o.width <= 0 || o.height <= 0 || o.width > 8192 || o.height > 8192) {
        error = "window size " + std::to_string(o.width) + "x" + std::to_string(o.height) + " is out of range";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2: OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!_window) {
        error = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
#ifdef __GLIBC__
    // The software renderer takes a few megabytes in blocks of 64 KB for each frame's bins and
    // frees them once the frame is drawn. glibc would give the top of the heap back to the system
    // every frame, and each of those pages would fault in again, zeroed, the next: it keeps them.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
#ifndef __EMSCRIPTEN__  // the browser shows a frame when its animation-frame callback returns
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
#endif
    _refresh = {};
    if (o.vsync) {
        SDL_DisplayMode mode{};
        int hz = SDL_GetWindowDisplayMode(_window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        _refresh = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / hz));
        _swapDue = std::chrono::steady_clock::now();
        engine::Log::Info("Window: frames held to " + std::to_string(hz) + " a second");
    } else {
        engine::Log::Info("Window: frames drawn as fast as they come");
    }
    return true;
}

int Window::width() const {
    int w = 0, h = 0;
    // On a high-DPI screen this can be larger than the size asked for in Options. Without a window
    // it stays 0.
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

void Window::Swap() {
    if (!_window) return;
    if (_refresh.count() > 0) {
        // Each swap has its due time one refresh after the last one's. Counting from the due
        // time rather than from when the sleep ended keeps the rate at the refresh instead of
        // losing the sleep's overshoot every frame; a frame that comes late starts afresh, so
        // a slow stretch is never made up with a burst. With vsync honoured the swap is then
        // asked for before the next vertical blank and waits for it as usual.
        auto now = std::chrono::steady_clock::now();
        if (now < _swapDue) std::this_thread::sleep_until(_swapDue);
        else _swapDue = now;
        _swapDue += _refresh;
    }
    SDL_GL_SwapWindow(_window);
}

std::shared_ptr<engine::Texture2D> Window::ReadPixels() const {
    int w = width(), h = height();
    auto picture = std::make_shared<engine::Texture2D>(w, h);
    std::vector<uint8_t> rows(size_t(w) * size_t(h) * 4);
    // A render texture may still be bound; this makes the read come from the window, and
    // framebuffer 0 stays bound afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row up; pictures go top down.
    size_t row = size_t(w) * 4;
    std::vector<uint8_t>& pixels = picture->pixels();
    for (int y = 0; y < h; ++y) std::copy_n(rows.data() + size_t(h - 1 - y) * row, row, pixels.data() + size_t(y) * row);
    // Every fourth byte from index 3 is alpha. Blending can leave it below 255 in the framebuffer,
    // so the picture is made opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return picture;
}

}  // namespace render
