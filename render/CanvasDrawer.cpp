#include "render/CanvasDrawer.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>

namespace render {
namespace {

// Must stay in ascending order, as FontFor takes the first size that is large enough.
constexpr float bakedSizes[] = {28, 56, 112};
// Entries stay null when the font file is missing; FontFor then falls back to the atlas's first
// font.
ImFont* fonts[3] = {};
const char* fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Plain panels take their colour from the vertices; pictures and text multiply it by a texture.
const char* vertexSource = R"(
layout(location = 0) in vec2 aPosition;  // window pixels, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = vec4(aPosition * uScale + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

const char* fragmentSource = R"(
in vec4 vColor;
out vec4 fragColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
void main() { fragColor = vColor * texture(uTexture, vUv); }
#else
void main() { fragColor = vColor; }
#endif
)";

void BuildProgram(Shader& shader, const char* defines) {
    std::string header = defines, error;
    if (!shader.Build((header + vertexSource).c_str(), (header + fragmentSource).c_str(), error))
        engine::Log::Error("Renderer: interface shader: " + error);
}

ImU32 ToImColor(const engine::Color& c, float alpha) {
    // Clamping keeps a channel from spilling into its neighbour's byte, and adding 0.5 rounds
    // instead of truncating: 0.5 gives 128.
    auto ch = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alpha));
}

// Scales the colour of every vertex so far, leaving its alpha.
void Darken(ImDrawList& list, float factor) {
    for (int i = 0; i < list.VtxBuffer.Size; ++i) {
        ImU32& c = list.VtxBuffer[i].col;
        // Unpacks one byte, scales it with rounding and puts it back in place: 200 at factor 0.5
        // becomes 100. The factor must not exceed 1, or the result could overflow into the next
        // channel.
        auto ch = [&](int shift) { return ImU32(float((c >> shift) & 0xFF) * factor + 0.5f) << shift; };
        c = ch(IM_COL32_R_SHIFT) | ch(IM_COL32_G_SHIFT) | ch(IM_COL32_B_SHIFT) | (c & IM_COL32_A_MASK);
    }
}

// A rounded panel as ImGui fills it: a fan of its inner outline from one corner, long slivers
// that cross the whole panel. The software renderer pays for a triangle in every tile it
// touches, and again for each tile it covers only in part, so the same outline is filled with
// triangles that keep to their own part of the panel instead: the middle and the two sides as
// rectangles, each corner's arc as a small fan. Any triangulation of the outline covers the same
// pixels in the same colour, so the picture does not change. `firstIndex` is where the panel's
// indices begin; a shape other than ImGui's anti-aliased rounded rectangle is left as it is.
void FillInShortTriangles(ImDrawList& list, int firstIndex) {
    if (!(list.Flags & ImDrawListFlags_AntiAliasedFill)) return;
    const int written = list.IdxBuffer.Size - firstIndex;
    // The fill's fan, (n - 2) triangles, then the fringe, two per point of the outline.
    if (written <= 0 || (written + 6) % 9 != 0) return;
    const int n = (written + 6) / 9, quarter = n / 4;
    if (n % 4 != 0 || quarter < 2) return;
    ImDrawIdx* fan = list.IdxBuffer.Data + firstIndex;
    const ImDrawIdx base = fan[0];
    for (int t = 0; t < n - 2; ++t)
        if (fan[3 * t] != base || fan[3 * t + 1] != ImDrawIdx(base + 2 * (t + 1)) ||
            fan[3 * t + 2] != ImDrawIdx(base + 2 * (t + 2)))
            return;
    // Points of the outline, from the top-left corner's arc on, each arc a quarter of them: where
    // each arc begins and ends.
    const int left = 0, topLeft = quarter - 1, topRight = quarter, rightTop = 2 * quarter - 1, rightBottom = 2 * quarter,
              bottomRight = 3 * quarter - 1, bottomLeft = 3 * quarter, leftBottom = 4 * quarter - 1;
    auto put = [&, at = 0](int a, int b, int c) mutable {
        fan[at++] = ImDrawIdx(base + 2 * a);
        fan[at++] = ImDrawIdx(base + 2 * b);
        fan[at++] = ImDrawIdx(base + 2 * c);
    };
    put(topLeft, topRight, bottomRight);
    put(topLeft, bottomRight, bottomLeft);
    put(left, topLeft, bottomLeft);
    put(left, bottomLeft, leftBottom);
    put(topRight, rightTop, rightBottom);
    put(topRight, rightBottom, bottomRight);
    for (int arc = 0; arc < n; arc += quarter)
        for (int j = arc + 1; j + 1 < arc + quarter; ++j) put(arc, j, j + 1);
}

// Writes `bytes` from `data` to the bound buffer `target`, which grows when it has not room
// enough. A fresh buffer every frame would cost the software renderer an allocation, and the
// pages it touches for the first time, each frame.
void Fill(GLenum target, GLsizeiptr& capacity, GLsizeiptr bytes, const void* data) {
    if (bytes > capacity) {
        capacity = std::max<GLsizeiptr>(bytes * 3 / 2, 4096);
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, bytes, data);
}

}  // namespace

CanvasDrawer::CanvasDrawer() : _list(ImGui::GetDrawListSharedData()) {
    BuildProgram(_plain, "");
    BuildProgram(_textured, "#define TEXTURED\n");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertices);
    glGenBuffers(1, &_indices);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    PointAt(0);
    glBindVertexArray(0);
}

void CanvasDrawer::PointAt(unsigned firstVertex) {
    // OpenGL ES 3.0 (WebGL 2) has no base vertex for a draw: a list longer than 16-bit indices
    // reach starts its later commands' vertices further on in the same buffer instead.
    const size_t base = size_t(firstVertex) * sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), (void*)(base + offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), (void*)(base + offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), (void*)(base + offsetof(ImDrawVert, col)));
    _pointedAt = firstVertex;
}

CanvasDrawer::~CanvasDrawer() {
    glDeleteBuffers(1, &_vertices);
    glDeleteBuffers(1, &_indices);
    glDeleteVertexArrays(1, &_vao);
}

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
        // Oversampling would multiply the atlas space these glyphs take, and the largest are baked
        // at 112 pixels.
        c.OversampleH = c.OversampleV = 1;
        fonts[i] = io.Fonts->AddFontFromFileTTF(fontFile, bakedSizes[i], &c);
    }
}

// The 0.85 lets a font be enlarged by up to about 18 percent before the next size is taken: 32
// pixels needs 27.2 and uses the 28 font, while 33 needs 28.05 and moves on to 56. Sizes beyond
// the last step stretch the 112 font.
ImFont* CanvasDrawer::FontFor(float pixels) {
    for (int i = 0; i < 3; ++i)
        if (fonts[i] && bakedSizes[i] >= pixels * 0.85f) return fonts[i];
    return fonts[2] ? fonts[2] : ImGui::GetIO().Fonts->Fonts[0];
}

CanvasDrawer::Lettering CanvasDrawer::Letter(const engine::Text& text, float viewScale) {
    glm::vec3 scale = text.transform().lossyScale();
    float px = float(text.fontSize) * std::fabs(scale.y) * viewScale;
    ImFont* font = FontFor(px);
    ImVec2 extent = font->CalcTextSizeA(px, FLT_MAX, 0, text.text.c_str());
    // Text too wide for its box shrinks to fit, as a phone label would.
    float box = text.size.x * std::fabs(scale.x) * viewScale;
    if (extent.x > box && box > 0) {
        px *= box / extent.x;
        extent = font->CalcTextSizeA(px, FLT_MAX, 0, text.text.c_str());
    }
    return {px, {extent.x, extent.y}};
}

float CanvasDrawer::Layout(const Viewport& vp, TextureCache& textures, bool foldVeils) {
    ImDrawList& list = _list;
    list._ResetForNewFrame();
    list.PushClipRect(ImVec2(0, 0), ImVec2(float(vp.width), float(vp.height)));
    list.PushTextureID(ImTextureID{});  // no texture: a plain panel
    _opaque.clear();
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (!rt) return 1;
    // A black veil of alpha a over the whole frame turns every colour beneath it c into
    // (1 - a) c, and blending over it commutes with that scaling. So the software renderer,
    // which would pay a whole screen of blending for it, scales what it already holds instead:
    // the vertices drawn so far, and the scene through the returned factor.
    float beneath = 1;
    const glm::vec2 frameTopLeft = vp.ToWindow({0, float(engine::Screen::height())});
    const glm::vec2 frameBottomRight = vp.ToWindow({float(engine::Screen::width()), 0});
    for (engine::Graphic& graphic : engine::Canvas::Graphics()) {
        engine::Graphic* g = &graphic;
        float alpha = g->GroupAlpha();
        if (!engine::Canvas::Visible(*g, alpha)) continue;
        const engine::Transform& t = g->transform();
        glm::vec3 scale = t.lossyScale();
        glm::vec2 size = g->size * glm::vec2(std::fabs(scale.x), std::fabs(scale.y));
        glm::vec2 centre(t.position());
        glm::vec2 topLeft = vp.ToWindow(centre + glm::vec2(-size.x, size.y) * 0.5f);
        glm::vec2 bottomRight = vp.ToWindow(centre + glm::vec2(size.x, -size.y) * 0.5f);
        ImU32 color = ToImColor(g->color, alpha);
        if (auto* veil = dynamic_cast<engine::Image*>(g);
            foldVeils && veil && !veil->sprite && (!veil->filled || veil->fillAmount() >= 1) && g->color.r <= 0.002f &&
            g->color.g <= 0.002f && g->color.b <= 0.002f && topLeft.x <= frameTopLeft.x + 0.5f &&
            topLeft.y <= frameTopLeft.y + 0.5f && bottomRight.x >= frameBottomRight.x - 0.5f &&
            bottomRight.y >= frameBottomRight.y - 0.5f) {
            float keep = 1 - std::clamp(alpha * g->color.a, 0.0f, 1.0f);
            Darken(list, keep);
            beneath *= keep;
            continue;
        }

        if (auto* text = dynamic_cast<engine::Text*>(g)) {
            if (text->text.empty()) continue;
            Lettering letters = Letter(*text, vp.scale);
            float px = letters.pixels;
            ImFont* font = FontFor(px);
            ImVec2 extent(letters.extent.x, letters.extent.y);
            glm::vec2 mid = (topLeft + bottomRight) * 0.5f;
            ImVec2 at(mid.x - extent.x * 0.5f, mid.y - extent.y * 0.5f);
            list.PushTextureID(font->ContainerAtlas->TexID);
            if (text->shadow) {
                glm::vec2 o = text->shadowOffset * vp.scale * 2.0f;
                list.AddText(font, px, ImVec2(at.x + o.x, at.y - o.y), ToImColor(text->shadowColor, alpha * g->color.a),
                             text->text.c_str());
            }
            list.AddText(font, px, at, color, text->text.c_str());
            list.PopTextureID();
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
                float radius = std::max(std::min({12.0f * vp.scale, (br.x - topLeft.x) * 0.5f, (br.y - topLeft.y) * 0.5f}), 0.0f);
                const int firstIndex = list.IdxBuffer.Size;
                list.AddRectFilled(ImVec2(topLeft.x, topLeft.y), ImVec2(br.x, br.y), color, radius);
                FillInShortTriangles(list, firstIndex);
                // Full colour inside the soft edge, which lies within half a pixel of the outline,
                // and clear of the corners: the larger of the two bands between them.
                if (((color >> IM_COL32_A_SHIFT) & 0xFF) == 0xFF && br.x - topLeft.x > 2 * radius &&
                    br.y - topLeft.y > 2 * radius) {
                    float w = br.x - topLeft.x, h = br.y - topLeft.y;
                    if (w * (h - 2 * radius) >= (w - 2 * radius) * h)
                        _opaque.push_back({topLeft.x + 0.5f, topLeft.y + radius, br.x - 0.5f, br.y - radius});
                    else _opaque.push_back({topLeft.x + radius, topLeft.y + 0.5f, br.x - radius, br.y - 0.5f});
                }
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

void CanvasDrawer::Draw(const Viewport& vp) {
    if (_list.IdxBuffer.Size == 0) return;
    glViewport(0, 0, vp.width, vp.height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    Fill(GL_ARRAY_BUFFER, _vertexBytes, GLsizeiptr(_list.VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)), _list.VtxBuffer.Data);
    Fill(GL_ELEMENT_ARRAY_BUFFER, _indexBytes, GLsizeiptr(_list.IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx)),
         _list.IdxBuffer.Data);
    glm::vec2 scale(2.0f / float(vp.width), -2.0f / float(vp.height));
    for (const Shader* s : {&_plain, &_textured}) {
        s->Use();
        s->Set("uScale", scale);
    }
    _textured.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    const Shader* current = &_textured;
    // Every element lies in the one clip rectangle of the whole window, so the commands differ
    // only in their texture.
    for (const ImDrawCmd& cmd : _list.CmdBuffer) {
        if (cmd.ElemCount == 0 || cmd.UserCallback) continue;
        GLuint texture = GLuint(intptr_t(cmd.GetTexID()));
        const Shader* wanted = texture ? &_textured : &_plain;
        if (wanted != current) {
            wanted->Use();
            current = wanted;
        }
        if (texture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            DrawRange(cmd, cmd.IdxOffset, cmd.ElemCount);
            continue;
        }
        // A plain panel's inside is its colour alone: blending it over what lies beneath gives
        // the same pixels at a good part of the cost, so the inside of a large panel is drawn
        // without. Its soft edge, and anything not in full colour, is blended as ever.
        bool blending = true;
        const unsigned end = cmd.IdxOffset + cmd.ElemCount;
        for (unsigned at = cmd.IdxOffset; at < end;) {
            float area = 0;
            unsigned next = FullColourRun(cmd, at, end, area);
            bool solid = next > at && area >= minSolidPixels;
            if (!solid) {
                // On to where a run large enough begins.
                next = std::max(next, at + 3);
                while (next < end) {
                    unsigned run = FullColourRun(cmd, next, end, area);
                    if (run > next && area >= minSolidPixels) break;
                    next = std::max(run, next + 3);
                }
                next = std::min(next, end);
            }
            if (solid == blending) {
                blending = !solid;
                blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            }
            DrawRange(cmd, at, next - at);
            at = next;
        }
        if (!blending) glEnable(GL_BLEND);
    }
    if (_pointedAt != 0) PointAt(0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void CanvasDrawer::DrawRange(const ImDrawCmd& cmd, unsigned first, unsigned count) {
    if (cmd.VtxOffset != _pointedAt) PointAt(cmd.VtxOffset);
    glDrawElements(GL_TRIANGLES, GLsizei(count), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   (void*)(intptr_t(first) * intptr_t(sizeof(ImDrawIdx))));
}

unsigned CanvasDrawer::FullColourRun(const ImDrawCmd& cmd, unsigned at, unsigned end, float& area) const {
    auto vertex = [&](unsigned i) -> const ImDrawVert& { return _list.VtxBuffer[int(cmd.VtxOffset + _list.IdxBuffer[int(i)])]; };
    auto full = [](const ImDrawVert& v) { return ((v.col >> IM_COL32_A_SHIFT) & 0xFF) == 0xFF; };
    area = 0;
    unsigned t = at;
    for (; t + 3 <= end; t += 3) {
        const ImDrawVert &a = vertex(t), &b = vertex(t + 1), &c = vertex(t + 2);
        if (!full(a) || !full(b) || !full(c)) break;
        area += std::fabs((b.pos.x - a.pos.x) * (c.pos.y - a.pos.y) - (c.pos.x - a.pos.x) * (b.pos.y - a.pos.y)) * 0.5f;
    }
    return t;
}

}  // namespace render
