#pragma once
#include "app/TypeRegistration.h"
#include "engine/core/Entity.h"
#include "engine/platform/Application.h"
#include "engine/testing/Harness.h"
#include "engine/ui/GuiSystem.h"
#include "render/RenderSystem.h"
#include <cstdlib>
#include <gtest/gtest.h>

// Opens a hidden offscreen window of a fixed size for `view`, with every type registered for the
// scenes it will show; false, with the reason in `error`, on a machine that cannot draw.
inline bool OpenOffscreenView(render::RenderSystem& view, int width, int height, std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    static bool registered = (RegisterAllTypes(), true);
    (void)registered;
    render::Window::Options o;
    o.width = width;
    o.height = height;
    o.visible = false;
    o.resizable = false;
    return view.Open(o, error);
}

// A harness whose frames are drawn offscreen, at a window size of the test's choosing, with
// what the view draws over the game (the ad card, the ImGui windows) in the pointer's path as
// in the window; the pointer is the harness's script until a test hands it the window's own.
struct RenderFixture {
    engine::testing::Harness harness;
    render::RenderSystem view;
    std::unique_ptr<engine::GuiSystem> gui;
    std::string error;

    explicit RenderFixture(int width = 540, int height = 960, uint64_t seed = 1) : harness(seed) {
        if (!OpenOffscreenView(view, width, height, error)) return;
        gui = std::make_unique<engine::GuiSystem>(view.gui());
        view.AddCovers(harness.host);
        harness.host.AddSystem(*gui);
        harness.host.AddSystem(view);
    }
    ~RenderFixture() { harness.host.Shutdown(); }
    bool ok() const { return error.empty(); }

    // Draws one more frame and returns it.
    std::shared_ptr<engine::Texture2D> Picture() {
        view.CaptureNextFrame();
        harness.Frame();
        return view.TakeCapture();
    }
    // A point of the reference screen (y up) as a pixel of the picture (y down).
    glm::ivec2 ToPixel(glm::vec2 screen) const {
        glm::vec2 p = view.viewport().ToWindow(screen);
        return {int(p.x), int(p.y)};
    }
    engine::Entity* Find(const std::string& path) { return harness.runtime.FindEntity(path); }
};

// Skips a test on a machine that cannot draw at all, with the reason; CI has Mesa and draws.
#define REQUIRE_VIEW(f)                                                                                                          \
    do {                                                                                                                         \
        if (!(f).ok()) GTEST_SKIP() << "no offscreen drawing here: " << (f).error;                                               \
    } while (0)
