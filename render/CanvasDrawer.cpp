#include "render/CanvasDrawer.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <imgui.h>

namespace render {
namespace {

constexpr float bakedSizes[] = {28, 56, 112};
ImFont* fonts[3] = {};
const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

ImU32 ToImColor(const engine::Color& c, float alpha) {
    auto ch = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha));
}

// Scales the colour of the vertices from `first` on, leaving their alpha.
void Darken(ImDrawList& list, int first, float factor) {
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        ImU32& c = list.VtxBuffer[i].col;
        auto ch = [&](int shift) { return ImU32(float((c >> shift) & 0xFF) * factor + 0.5f) << shift; };
        c = ch(IM_COL32_R_SHIFT) | ch(IM_COL32_G_SHIFT) | ch(IM_COL32_B_SHIFT) | (c & IM_COL32_A_MASK);
    }
}

} // namespace

void CanvasDrawer::LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    std::error_code ec;
    if (!std::filesystem::exists(fontFile, ec)) {
        engine::Log::Warning(std::string("Renderer: no font at ") + fontFile + " (install fonts-dejavu-core); using ImGui's own");
        io.Fonts->AddFontDefault();
        return;
    }
    // The console's font first: ImGui windows use the atlas's first font.
    ImFontConfig console;
    console.OversampleH = 1;
    io.Fonts->AddFontFromFileTTF("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16, &console);
    for (int i = 0; i < 3; ++i) {
        ImFontConfig c;
        c.OversampleH = c.OversampleV = 1;
        fonts[i] = io.Fonts->AddFontFromFileTTF(fontFile, bakedSizes[i], &c);
    }
}

ImFont* CanvasDrawer::FontFor(float pixels) {
    for (int i = 0; i < 3; ++i)
        if (fonts[i] && bakedSizes[i] >= pixels * 0.85f) return fonts[i];
    return fonts[2] ? fonts[2] : ImGui::GetIO().Fonts->Fonts[0];
}

float CanvasDrawer::Draw(ImDrawList& list, const Viewport& vp, TextureCache& textures) {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (!rt) return 1;
    // A black veil of alpha a over the whole frame turns every colour beneath it c into
    // (1 - a) c, and blending over it commutes with that scaling. So the software renderer,
    // which would pay a whole screen of blending for it, scales what it already holds instead:
    // the vertices drawn so far, and the scene through the returned factor.
    const int first = list.VtxBuffer.Size;
    float beneath = 1;
    const glm::vec2 frameTopLeft = vp.ToWindow({0, float(engine::Screen::height())});
    const glm::vec2 frameBottomRight = vp.ToWindow({float(engine::Screen::width()), 0});
    for (engine::Graphic* g : rt->FindObjectsOfType<engine::Graphic>()) {
        if (!g->enabled()) continue;
        float alpha = g->GroupAlpha();
        if (alpha * g->color.a <= 0.003f) continue;
        const engine::Transform& t = g->transform();
        glm::vec3 scale = t.lossyScale();
        glm::vec2 size = g->size * glm::vec2(std::fabs(scale.x), std::fabs(scale.y));
        glm::vec2 centre(t.position());
        glm::vec2 topLeft = vp.ToWindow(centre + glm::vec2(-size.x, size.y) * 0.5f);
        glm::vec2 bottomRight = vp.ToWindow(centre + glm::vec2(size.x, -size.y) * 0.5f);
        ImU32 color = ToImColor(g->color, alpha);
        if (auto* veil = dynamic_cast<engine::Image*>(g);
            veil && !veil->sprite && (!veil->filled || veil->fillAmount() >= 1) && g->color.r <= 0.002f &&
            g->color.g <= 0.002f && g->color.b <= 0.002f && topLeft.x <= frameTopLeft.x + 0.5f &&
            topLeft.y <= frameTopLeft.y + 0.5f && bottomRight.x >= frameBottomRight.x - 0.5f &&
            bottomRight.y >= frameBottomRight.y - 0.5f) {
            float keep = 1 - std::clamp(alpha * g->color.a, 0.0f, 1.0f);
            Darken(list, first, keep);
            beneath *= keep;
            continue;
        }

        if (auto* text = dynamic_cast<engine::Text*>(g)) {
            if (text->text.empty()) continue;
            float px = float(text->fontSize) * std::fabs(scale.y) * vp.scale;
            ImFont* font = FontFor(px);
            ImVec2 extent = font->CalcTextSizeA(px, FLT_MAX, 0, text->text.c_str());
            // Text too wide for its box shrinks to fit, as a phone label would.
            float box = bottomRight.x - topLeft.x;
            if (extent.x > box && box > 0) {
                px *= box / extent.x;
                extent = font->CalcTextSizeA(px, FLT_MAX, 0, text->text.c_str());
            }
            glm::vec2 mid = (topLeft + bottomRight) * 0.5f;
            ImVec2 at(mid.x - extent.x * 0.5f, mid.y - extent.y * 0.5f);
            if (text->shadow) {
                glm::vec2 o = text->shadowOffset * vp.scale * 2.0f;
                list.AddText(font, px, ImVec2(at.x + o.x, at.y - o.y), ToImColor(text->shadowColor, alpha * g->color.a),
                             text->text.c_str());
            }
            list.AddText(font, px, at, color, text->text.c_str());
        } else if (auto* image = dynamic_cast<engine::Image*>(g)) {
            glm::vec2 br = bottomRight;
            float fill = image->filled ? image->fillAmount() : 1.0f;
            if (fill <= 0) continue;
            br.x = topLeft.x + (bottomRight.x - topLeft.x) * fill;
            if (image->sprite && image->sprite->alive()) {
                GLuint tex = textures.Get(*image->sprite->texture);
                float w = float(image->sprite->texture->width()), h = float(image->sprite->texture->height());
                glm::vec4 r = image->sprite->rect;
                ImVec2 uv0(r.x / w, 1 - r.y / h), uv1((r.x + r.z * fill) / w, 1 - (r.y + r.w) / h);
                list.AddImage((ImTextureID)(intptr_t)tex, ImVec2(topLeft.x, topLeft.y), ImVec2(br.x, br.y), uv0, uv1, color);
            } else {
                // Plain panels and buttons get soft rounded corners.
                float radius = std::min({12.0f * vp.scale, (br.x - topLeft.x) * 0.5f, (br.y - topLeft.y) * 0.5f});
                list.AddRectFilled(ImVec2(topLeft.x, topLeft.y), ImVec2(br.x, br.y), color, std::max(radius, 0.0f));
            }
        } else if (auto* raw = dynamic_cast<engine::RawImage*>(g)) {
            // A place still waiting for its picture (a bracket slot before its match) stays empty
            // rather than showing as a blank white card.
            if (!raw->texture) continue;
            GLuint tex = textures.Get(*raw->texture);
            list.AddImage((ImTextureID)(intptr_t)tex, ImVec2(topLeft.x, topLeft.y), ImVec2(bottomRight.x, bottomRight.y),
                          ImVec2(0, 1), ImVec2(1, 0), color);
        }
    }
    return beneath;
}

} // namespace render
