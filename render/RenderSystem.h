#pragma once
#include "engine/core/FrameSystem.h"
#include "engine/host/GameHost.h"
#include "engine/presentation/Texture2D.h"
#include "render/AdPlaceholder.h"
#include "render/CanvasDrawer.h"
#include "render/ImGuiGuiBackend.h"
#include "render/SceneDrawer.h"
#include "render/SdlInput.h"
#include "render/Window.h"
#include <memory>
#include <vector>

namespace render {

// The view as one more frame system: at the start of a frame it opens the ImGui frame (so
// OnGui windows can draw), at its end it draws the cameras that fill render textures, then
// the main camera into the game's frame in the window, the retained interface over it, the
// ImGui windows and, while an ad is up, its placeholder on top, and presents. The game's reference screen is fitted into the
// window whole, centred, keeping its shape.
class RenderSystem : public engine::FrameSystem {
public:
    RenderSystem() = default;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    ~RenderSystem() override;

    // Opens the window and sets up drawing; false with one line in `error`.
    bool Open(const Window::Options& options, std::string& error);

    int order() const override { return 200; }  // draws after the Gui system has run OnGui
    void BeforeFrame() override;
    void Draw() override;

    // The pointer of this window, the source of the host's input path.
    SdlInput& input() { return _input; }
    // Puts what the window draws over the game into the host's input path: the ad card over
    // everything, then the ImGui windows.
    void AddCovers(engine::GameHost& host) {
        host.AddCover(_ad);
        host.AddCover(_gui);
    }
    // The ImGui drawing of the immediate-mode interface, for a GuiSystem.
    ImGuiGuiBackend& gui() { return _gui; }
    Window& window() { return _window; }
    // The next drawn frame is also kept as a picture.
    void CaptureNextFrame() { _capture = true; }
    std::shared_ptr<engine::Texture2D> TakeCapture() { return std::move(_captured); }
    long long framesDrawn() const { return _frames; }
    // Returns once every frame handed to the driver is drawn. The software renderer queues frames
    // and may draw them seconds behind the game, so a measurement stops its clocks after this.
    void FinishDrawing();
    Viewport viewport() const;

private:
    Window _window;
    SdlInput _input;
    ImGuiGuiBackend _gui;
    std::unique_ptr<SceneDrawer> _scene;
    std::unique_ptr<CanvasDrawer> _canvas;
    AdPlaceholder _ad;
    bool _imgui = false, _frameOpen = false, _capture = false;
    std::shared_ptr<engine::Texture2D> _captured;
    std::vector<PixelRect> _hidden;  // of the scene under the interface, kept from frame to frame
    long long _frames = 0;
};

}  // namespace render
