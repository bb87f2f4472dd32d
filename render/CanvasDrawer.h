#pragma once
#include "render/Shader.h"
#include "render/TextureCache.h"
#include <glm/glm.hpp>
#include <imgui.h>
#include <vector>

namespace engine {
class Text;
}

namespace render {

// Where the game's frame lies in the window: the reference screen scaled by `scale`, its
// bottom-left corner at `origin` (window pixels, y down, so origin.y is the frame's bottom).
struct Viewport {
    glm::vec2 origin{0};
    float scale = 1;
    int width = 0, height = 0;  // of the whole framebuffer
    glm::vec2 ToWindow(glm::vec2 screen) const { return {origin.x + screen.x * scale, origin.y - screen.y * scale}; }
};

// The retained interface (Image, RawImage, Text) in canvas order, each element tinted by its
// colour and the alpha of the canvas groups above it. ImGui lays it out (rounded panels, text
// in DejaVu Sans from its font atlas at the nearest baked size) into a draw list of our own,
// which is drawn here rather than by ImGui's renderer: plain panels, most of the interface's
// pixels, need no texture, and the software renderer pays several times over for sampling one.
class CanvasDrawer {
public:
    CanvasDrawer();  // needs a current GL context
    CanvasDrawer(const CanvasDrawer&) = delete;
    CanvasDrawer& operator=(const CanvasDrawer&) = delete;
    ~CanvasDrawer();

    // Adds the fonts to ImGui's atlas; call before the atlas is built.
    static void LoadFonts();
    // The baked font nearest above `pixels`, which then draws sharp at that size.
    static ImFont* FontFor(float pixels);

    // How a label is drawn, in window pixels: the height of its letters (its font size, shrunk
    // when the text is too wide for its box) and the extent of the text. Needs the fonts loaded.
    struct Lettering {
        float pixels = 0;
        glm::vec2 extent{0};
    };
    static Lettering Letter(const engine::Text& text, float viewScale);

    // Lays out this frame's interface, within an open ImGui frame. With `foldVeils`, a plain
    // black veil over the whole frame is not blended but folded into what lies under it (see the
    // source), and the result is how bright the scene beneath is then to be drawn; else 1.
    float Layout(const Viewport& viewport, TextureCache& textures, bool foldVeils);
    // Draws what Layout laid out over the bound framebuffer.
    void Draw(const Viewport& viewport);
    // Where the interface laid out by Layout is opaque: rectangles of window pixels (y down) that
    // plain panels cover with full colour, so nothing drawn beneath them shows there.
    const std::vector<glm::vec4>& opaque() const { return _opaque; }

private:
    // Points the vertex array at the vertex buffer from `firstVertex` on (the buffer bound).
    void PointAt(unsigned firstVertex);
    // The end of the run of triangles in full colour that a plain command has from index `at`
    // (`at` itself when the first is not), and the pixels the run covers.
    unsigned FullColourRun(const ImDrawCmd& cmd, unsigned at, unsigned end, float& area) const;
    void DrawRange(const ImDrawCmd& cmd, unsigned first, unsigned count);
    // A run in full colour smaller than this is blended with its neighbours, in the same draw.
    static constexpr float minSolidPixels = 4096;

    ImDrawList _list;
    std::vector<glm::vec4> _opaque;  // each (left, top, right, bottom)
    Shader _plain, _textured;
    GLuint _vao = 0, _vertices = 0, _indices = 0;
    unsigned _pointedAt = 0;                       // the first vertex the array points at
    GLsizeiptr _vertexBytes = 0, _indexBytes = 0;  // what the buffers have room for
};

}  // namespace render
