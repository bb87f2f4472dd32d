#include "render/RenderSystem.h"
#include "render/Shader.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/presentation/Camera.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

namespace render {

RenderSystem::~RenderSystem() {
    _canvas.reset();  // their GL objects go before the context, the canvas's list before ImGui's
    if (_imgui) {
        if (_frameOpen) ImGui::EndFrame();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    _scene.reset();
}

bool RenderSystem::Open(const Window::Options& options, std::string& error) {
    if (!_window.Open(options, error)) return false;
    // The game always sees its reference screen; the window only scales it.
    engine::Screen::SetSize(engine::Screen::referenceWidth, engine::Screen::referenceHeight);
    _scene = std::make_unique<SceneDrawer>();
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the player's working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    CanvasDrawer::LoadFonts();
    ImGui_ImplSDL2_InitForOpenGL(_window.handle(), _window.context());
    ImGui_ImplOpenGL3_Init(Shader::GlslVersion());
    _canvas = std::make_unique<CanvasDrawer>();
    _imgui = true;
    _input.SetViewport(viewport());
    _input.SetGuiWindows(&_gui);
    return true;
}

Viewport RenderSystem::viewport() const {
    Viewport v;
    v.width = _window.width();
    v.height = _window.height();
    float sw = float(engine::Screen::width()), sh = float(engine::Screen::height());
    v.scale = std::min(float(v.width) / sw, float(v.height) / sh);
    float fw = sw * v.scale, fh = sh * v.scale;
    v.origin = {(float(v.width) - fw) * 0.5f, (float(v.height) + fh) * 0.5f};
    return v;
}

void RenderSystem::BeforeFrame() {
    if (!_imgui || _frameOpen) return;
    Viewport v = viewport();
    _input.SetViewport(v);
    _gui.SetScale(v.scale, v.origin.x, v.origin.y - float(engine::Screen::height()) * v.scale);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    _input.FeedImGui();
    ImGui::NewFrame();
    _frameOpen = true;
}

void RenderSystem::FinishDrawing() {
    if (_imgui) glFinish();
}

void RenderSystem::Draw() {
    if (!_imgui) return;
    if (!_frameOpen) BeforeFrame();
    _scene->Update(engine::Time::deltaTime());
    Viewport v = viewport();

    // Render textures first, so the frame that shows them shows this frame's picture.
    for (engine::Camera& c : engine::ObjectsOfType<engine::Camera>())
        if (c.enabled() && c.targetTexture) {
            glBindFramebuffer(GL_FRAMEBUFFER, _scene->textures().Framebuffer(*c.targetTexture));
            _scene->Draw(c, 0, 0, c.targetTexture->width(), c.targetTexture->height());
        }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, v.width, v.height);
    engine::Camera* main = engine::Camera::main();
    if (main && main->targetTexture) main = nullptr;
    // The interface is laid out first: it tells how bright the scene beneath it is drawn. With
    // no scene, a veil has nothing to be folded into and is drawn as it is.
    float brightness = _canvas->Layout(v, _scene->textures(), main != nullptr);
    int fx = int(v.origin.x + 0.5f), fw = int(float(engine::Screen::width()) * v.scale + 0.5f);
    int fh = int(float(engine::Screen::height()) * v.scale + 0.5f), fy = v.height - int(v.origin.y + 0.5f);
    // Bars beside the game's frame, when the window has another shape, in a dimmed background.
    // The scene clears its own frame, and a second clear of a whole screen costs the software
    // renderer more than a millisecond, so the window is cleared only where the frame leaves bars.
    if (!main || fx > 0 || fy > 0 || fw < v.width || fh < v.height) {
        engine::Color bg = main ? main->backgroundColor : engine::Color(0.1f, 0.12f, 0.16f, 1);
        glClearColor(bg.r * 0.5f, bg.g * 0.5f, bg.b * 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (main) {
        // The scene need not be drawn where an opaque panel of the interface lies over it: whole
        // pixels inside the panel's full colour, one more in from every side.
        _hidden.clear();
        for (const glm::vec4& r : _canvas->opaque()) {
            int left = int(std::ceil(r.x)) + 1, right = int(std::floor(r.z)) - 1;
            int top = int(std::ceil(r.y)) + 1, bottom = int(std::floor(r.w)) - 1;
            if (right > left && bottom > top) _hidden.push_back({left, v.height - bottom, right - left, bottom - top});
        }
        _scene->Draw(*main, fx, fy, fw, fh, brightness, _hidden);
    }
    _canvas->Draw(v);

    _ad.Draw(*ImGui::GetForegroundDrawList(), v);
    ImGui::Render();
    glViewport(0, 0, v.width, v.height);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    _frameOpen = false;
    if (_capture) {
        _captured = _window.ReadPixels();
        _capture = false;
    }
    _window.Swap();
    _scene->textures().EndFrame();
    ++_frames;
}

}  // namespace render
