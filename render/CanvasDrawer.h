#pragma once
#include "render/TextureCache.h"
#include <glm/glm.hpp>

struct ImDrawList;
struct ImFont;

namespace render {

// Where the game's frame lies in the window: the reference screen scaled by `scale`, its
// bottom-left corner at `origin` (window pixels, y down, so origin.y is the frame's bottom).
struct Viewport {
    glm::vec2 origin{0};
    float scale = 1;
    int width = 0, height = 0;  // of the whole framebuffer
    glm::vec2 ToWindow(glm::vec2 screen) const { return {origin.x + screen.x * scale, origin.y - screen.y * scale}; }
};

// Draws the retained interface (Image, RawImage, Text) in canvas order into an ImGui draw list,
// each element tinted by its colour and the alpha of the canvas groups above it. Text uses
// DejaVu Sans from ImGui's font atlas at the nearest baked size.
class CanvasDrawer {
public:
    // Adds the fonts to ImGui's atlas; call before the atlas is built.
    static void LoadFonts();
    // Returns how bright the scene beneath the interface is to be drawn: a plain black veil over
    // the whole frame is not blended but folded into what lies under it (see the source).
    float Draw(ImDrawList& list, const Viewport& viewport, TextureCache& textures);
    // The baked font nearest above `pixels`, which then draws sharp at that size.
    static ImFont* FontFor(float pixels);
};

} // namespace render
