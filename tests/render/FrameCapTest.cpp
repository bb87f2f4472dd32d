#include "render/Window.h"
#include "render/Gl.h"
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// How many frames a window shows in `seconds` of wall time, each a cleared screen: the
// cheapest frame there is, so only the pacing can hold the count down.
int SwapsIn(render::Window& window, double seconds) {
    using clock = std::chrono::steady_clock;
    int swaps = 0;
    auto until = clock::now() + std::chrono::duration<double>(seconds);
    while (clock::now() < until) {
        glClear(GL_COLOR_BUFFER_BIT);
        window.Swap();
        ++swaps;
    }
    return swaps;
}

struct OpenedWindow {
    render::Window window;
    std::string error;
    explicit OpenedWindow(bool vsync) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        render::Window::Options o;
        o.visible = false;
        o.resizable = false;
        o.vsync = vsync;
        window.Open(o, error);
    }
};

}  // namespace

// The offscreen driver honours no swap interval, as Xvfb and many desktops do not: the
// window itself must hold the game to the display's rate, and a benchmark must not be held.
TEST(FrameCap, APacedWindowNeverShowsMoreFramesThanTheDisplayRefreshesAndAnUnpacedOneDoes) {
    {
        OpenedWindow paced(true);
        if (!paced.error.empty()) GTEST_SKIP() << "no offscreen drawing here: " << paced.error;
        const double seconds = 1.5;
        // 60 Hz is what the window assumes of a display that tells no rate; one frame more
        // for the one that starts the count.
        EXPECT_LE(SwapsIn(paced.window, seconds), int(seconds * 60) + 1);
    }
    {
        OpenedWindow unpaced(false);
        if (!unpaced.error.empty()) GTEST_SKIP() << "no offscreen drawing here: " << unpaced.error;
        EXPECT_GT(SwapsIn(unpaced.window, 1.0), 90) << "a window without vsync is held back";
    }
}
