#include "render/SceneDrawer.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/presentation/RenderSettings.h"
#include "engine/presentation/Renderer.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

namespace render {
namespace {

// Light and fog are worked out per vertex: the models are low-poly with a normal per face, so
// this looks the same as per pixel and leaves the software rasteriser little to do per pixel.
// The untextured program hands the fragment stage its finished colour; the textured one a
// colour to multiply the texture by and the fog to add. Alpha is the copy's own, the same
// over the whole face, so it is not interpolated.
const char* vertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
#ifdef SHADOW
out vec2 vUv;
flat out float vAlpha;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vUv = aUv;
    vAlpha = iColor.a;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
#else
uniform vec3 uLightDirection; // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec3 vColor;
flat out float vAlpha;  // one per copy: nothing to interpolate
#ifdef TEXTURED
out vec2 vUv;
out vec3 vFog;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Scaling by the inverse squared axis lengths keeps normals right under uneven scale.
    mat3 m = mat3(model);
    vec3 inv = vec3(1.0 / max(dot(m[0], m[0]), 1e-8), 1.0 / max(dot(m[1], m[1]), 1e-8), 1.0 / max(dot(m[2], m[2]), 1e-8));
    vec3 n = normalize(m * (aNormal * inv) + vec3(0.0, 1e-6, 0.0));
    vec3 toEye = uCameraPosition - world.xyz;
    float distance = length(toEye);
    vec3 view = toEye / max(distance, 1e-6);
    // Two-sided: a surface seen from behind is lit as its other side, whatever the winding.
    float facing = dot(n, view);
    if (facing < 0.0) {
        n = -n;
        facing = -facing;
    }
    // Wrapped diffuse keeps the shaded side soft rather than black.
    float diffuse = max((dot(n, uLightDirection) + 0.35) / 1.35, 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float rim = 1.0 - facing;  // a faint rim, for rounder shapes
    vec3 light = ambient + uLightColor * diffuse + vec3(rim * rim * rim * 0.08);
    float d = distance * uFogDensity;
    float fog = 1.0 - exp(-d * d);
#ifdef TEXTURED
    vColor = iColor.rgb * light * (1.0 - fog);
    vFog = uFogColor * fog;
    vUv = aUv;
#else
    vColor = mix(iColor.rgb * light, uFogColor, fog);
#endif
    vAlpha = iColor.a;
    gl_Position = uViewProjection * world;
}
#endif
)";

const char* fragmentSource = R"(
out vec4 fragColor;
// Scales the colour as it would show through a black veil: after the clamp to the screen's range.
uniform float uBrightness;
#ifdef SHADOW
in vec2 vUv;
flat in float vAlpha;
void main() {
    float r = length(vUv - vec2(0.5)) * 2.0;
    fragColor = vec4(0.0, 0.0, 0.05 * uBrightness, vAlpha * (1.0 - smoothstep(0.2, 1.0, r)));
}
#else
in vec3 vColor;
flat in float vAlpha;
#ifdef TEXTURED
in vec2 vUv;
in vec3 vFog;
uniform sampler2D uTexture;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vec4(min(vColor * t.rgb + vFog, vec3(1.0)) * uBrightness, vAlpha * t.a);
}
#else
void main() { fragColor = vec4(min(vColor, vec3(1.0)) * uBrightness, vAlpha); }
#endif
#endif
)";

glm::vec4 ToVec(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Meshes that stand on the ground and get a blob shadow, with the shadow's diameter.
float ShadowSize(const engine::Renderer& r) {
    if (r.entity().CompareTag("Ball")) return 0.4f;
    if (r.mesh == "character" || r.mesh == "referee") return 0.9f;
    return 0;
}

void BuildProgram(Shader& shader, const char* defines) {
    std::string header = defines, error;
    if (!shader.Build((header + vertexSource).c_str(), (header + fragmentSource).c_str(), error))
        engine::Log::Error("Renderer: shader: " + error);
}

// The six planes of the view volume, each as (normal, distance) with the inside positive.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    glm::vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    std::array<glm::vec4, 6> planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
                                       row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    return planes;
}

long long Area(const PixelRect& r) { return (long long)r.width * r.height; }

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What of `piece` lies outside `cover`: up to four rectangles, below, above, left and right of it.
void Subtract(const PixelRect& piece, const PixelRect& cover, std::vector<PixelRect>& out) {
    int x0 = std::max(piece.x, cover.x), x1 = std::min(piece.x + piece.width, cover.x + cover.width);
    int y0 = std::max(piece.y, cover.y), y1 = std::min(piece.y + piece.height, cover.y + cover.height);
    if (x0 >= x1 || y0 >= y1) {
        out.push_back(piece);
        return;
    }
    if (y0 > piece.y) out.push_back({piece.x, piece.y, piece.width, y0 - piece.y});
    if (y1 < piece.y + piece.height) out.push_back({piece.x, y1, piece.width, piece.y + piece.height - y1});
    if (x0 > piece.x) out.push_back({piece.x, y0, x0 - piece.x, y1 - y0});
    if (x1 < piece.x + piece.width) out.push_back({x1, y0, piece.x + piece.width - x1, y1 - y0});
}

// The viewport less the hidden parts, in a few pieces. Each piece costs the scene's vertices
// once more for what reaches into it, so only a cover of a good part of the screen is worth
// leaving out, and only while the pieces stay few; the largest covers go first.
void Pieces(const PixelRect& viewport, std::vector<PixelRect> hidden, std::vector<PixelRect>& pieces) {
    pieces.assign(1, viewport);
    std::sort(hidden.begin(), hidden.end(), [](const PixelRect& a, const PixelRect& b) { return Area(a) > Area(b); });
    std::vector<PixelRect> next;
    for (const PixelRect& cover : hidden) {
        if (cover.width <= 0 || cover.height <= 0 || Area(cover) * 8 < Area(viewport)) break;
        next.clear();
        for (const PixelRect& piece : pieces) Subtract(piece, cover, next);
        if (next.size() > 4) break;
        pieces.swap(next);
    }
}

}  // namespace

SceneDrawer::SceneDrawer() : _meshes((glGenBuffers(1, &_instanceBuffer), _instanceBuffer)) {
    BuildProgram(_lit, "");
    BuildProgram(_textured, "#define TEXTURED\n");
    BuildProgram(_shadow, "#define SHADOW\n");
}

SceneDrawer::~SceneDrawer() { glDeleteBuffers(1, &_instanceBuffer); }

void SceneDrawer::Use(const Shader& shader) {
    if (_current == &shader) return;
    shader.Use();
    _current = &shader;
}

void SceneDrawer::Queue(Pass pass, const Mesh& mesh, size_t submesh, GLuint texture, Faces faces, const Instance* instances,
                        size_t count) {
    if (count == 0 || submesh >= mesh.submeshes.size()) return;
    if (_pieces.size() == 1) {
        _calls.push_back({pass, &mesh, submesh, texture, faces, _stream.size(), count, 0});
        _stream.insert(_stream.end(), instances, instances + count);
        return;
    }
    // Each piece draws the copies that reach into it, in the order given.
    _footprints.clear();
    for (size_t i = 0; i < count; ++i) _footprints.push_back(Footprint(mesh, instances[i].model));
    for (size_t p = 0; p < _pieces.size(); ++p) {
        size_t first = _stream.size();
        for (size_t i = 0; i < count; ++i)
            if (Overlap(_footprints[i], _pieces[p])) _stream.push_back(instances[i]);
        if (_stream.size() > first) _calls.push_back({pass, &mesh, submesh, texture, faces, first, _stream.size() - first, p});
    }
}

PixelRect SceneDrawer::Footprint(const Mesh& mesh, const glm::mat4& model) const {
    glm::mat4 m = _viewProjection * model;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p = mesh.centre + mesh.extent * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        glm::vec4 clip = m * glm::vec4(p, 1);
        if (clip.w <= 1e-4f) return _viewport;
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    // A pixel of margin on every side, for the rasteriser's rounding.
    auto x = [this](float ndc) { return float(_viewport.x) + (ndc * 0.5f + 0.5f) * float(_viewport.width); };
    auto y = [this](float ndc) { return float(_viewport.y) + (ndc * 0.5f + 0.5f) * float(_viewport.height); };
    float x0 = std::max(x(lo.x) - 1, -1e6f), x1 = std::min(x(hi.x) + 1, 1e6f);
    float y0 = std::max(y(lo.y) - 1, -1e6f), y1 = std::min(y(hi.y) + 1, 1e6f);
    return {int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1) - std::floor(x0)), int(std::ceil(y1) - std::floor(y0))};
}

void SceneDrawer::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // A fresh buffer every draw would cost the software renderer an allocation, and the pages
    // it touches for the first time, each time: the one buffer only grows, and seldom.
    if (_stream.size() > _instanceCapacity) {
        _instanceCapacity = std::max<size_t>(_stream.size() * 3 / 2, 1024);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instanceCapacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    }
    if (!_stream.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(_stream.size() * sizeof(Instance)), _stream.data());
}

void SceneDrawer::DrawCall(const Call& call) {
    const Mesh& mesh = *call.mesh;
    const auto& s = mesh.submeshes[call.submesh];
    if (_current != &_shadow) {
        Use(call.texture ? _textured : _lit);
        if (call.texture) glBindTexture(GL_TEXTURE_2D, call.texture);
    }
    // Faces turned away are never seen on a closed model; a mirrored copy turns its winding over.
    // See-through parts show their far side through the near one, as they always have.
    bool cull = call.faces != Faces::Both && !s.doubleSided;
    if (cull != _culling) {
        _culling = cull;
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    bool mirrored = call.faces == Faces::Mirrored;
    if (cull && mirrored != _mirrored) {
        _mirrored = mirrored;
        glFrontFace(mirrored ? GL_CCW : GL_CW);
    }
    glBindVertexArray(mesh.vao);
    // The mesh's copies start where its call's part of the stream does.
    const size_t first = call.first * sizeof(Instance);
    for (int c = 0; c < 5; ++c)
        glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              (void*)(first + sizeof(float) * 4 * size_t(c)));
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(s.count), GL_UNSIGNED_INT, (void*)(size_t(s.first) * 4), GLsizei(call.count));
    ++_drawCalls;
}

void SceneDrawer::Gather(const engine::Runtime& rt, const glm::vec3& eye, const glm::mat4& viewProjection) {
    for (auto& b : _opaque) b.instances.clear();
    _clear.clear();
    _shadows.clear();
    const auto planes = FrustumPlanes(viewProjection);
    // Wholly behind one plane, by its sphere or by its box: the box is the closer fit for the
    // long, flat pieces (stands, barrier, court) that stand just outside the view.
    auto visible = [&planes](const glm::vec3& centre, float radius, const glm::mat3& axes) {
        for (const glm::vec4& p : planes) {
            glm::vec3 n(p);
            float box = std::fabs(glm::dot(n, axes[0])) + std::fabs(glm::dot(n, axes[1])) + std::fabs(glm::dot(n, axes[2]));
            if (glm::dot(n, centre) + p.w < -std::min(radius, box)) return false;
        }
        return true;
    };
    for (engine::Renderer& renderer : rt.ObjectsOfType<engine::Renderer>()) {
        engine::Renderer* r = &renderer;
        if (!r->enabled() || r->mesh.empty()) continue;
        const Mesh& mesh = _meshes.Get(r->mesh);
        glm::mat4 model = r->transform().localToWorld();
        glm::mat3 axes(model);
        float scale = std::sqrt(std::max({glm::dot(axes[0], axes[0]), glm::dot(axes[1], axes[1]), glm::dot(axes[2], axes[2])}));
        glm::mat3 half(axes[0] * mesh.extent.x, axes[1] * mesh.extent.y, axes[2] * mesh.extent.z);
        bool seen = visible(glm::vec3(model * glm::vec4(mesh.centre, 1)), mesh.radius * scale, half);
        bool mirrored = glm::determinant(axes) < 0;
        const auto& slots = r->sharedMaterials();
        for (size_t s = 0; seen && s < mesh.submeshes.size(); ++s) {
            const engine::Material* mat = slots.empty() ? nullptr : slots[std::min(s, slots.size() - 1)].get();
            glm::vec4 color = mat ? ToVec(mat->color) : mesh.submeshes[s].color;
            GLuint texture = mat && mat->texture ? _textures.Get(*mat->texture) : 0;
            if (color.a <= 0.003f) continue;
            Instance inst{model, color};
            if (color.a < 0.995f) {
                _clear.push_back({glm::length(glm::vec3(model[3]) - eye), &mesh, s, texture, inst});
                continue;
            }
            auto key = std::make_tuple(&mesh, s, texture, mirrored);
            auto it = _batchIndex.find(key);
            if (it == _batchIndex.end()) {
                it = _batchIndex.emplace(key, _opaque.size()).first;
                _opaque.push_back({&mesh, s, texture, mirrored, {}, 0});
            }
            _opaque[it->second].instances.push_back(inst);
        }
        if (float size = ShadowSize(*r); size > 0) {
            glm::vec3 p = r->transform().position();
            bool ball = r->entity().CompareTag("Ball");
            // A figure stands where it is placed: its shadow lies at the lowest of the places above
            // it, so a dance or a stroke that lifts the body leaves the shadow on the floor.
            float ground = p.y;
            for (const engine::Transform* t = r->transform().parent(); t; t = t->parent())
                ground = std::min(ground, t->position().y);
            if (ball) ground = 0;
            float height = std::max(0.0f, p.y - ground);
            float fade = ball ? std::clamp(1.0f - height / 6.0f, 0.25f, 1.0f) : 1.0f;
            glm::mat4 m = glm::scale(glm::translate(glm::mat4(1), glm::vec3(p.x, ground + 0.012f, p.z)),
                                     glm::vec3(size * (0.6f + 0.4f * fade), 1, size * (0.6f + 0.4f * fade)));
            _shadows.push_back({m, glm::vec4(0, 0, 0, 0.45f * fade)});
        }
    }
}

void SceneDrawer::Draw(const engine::Camera& camera, int x, int y, int width, int height, float brightness,
                       const std::vector<PixelRect>& hidden) {
    _drawCalls = 0;
    glViewport(x, y, width, height);
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    engine::Color bg = camera.backgroundColor;
    glClearColor(bg.r * brightness, bg.g * brightness, bg.b * brightness, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (!rt) return;

    glm::vec3 eye = camera.transform().position();
    glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    _viewProjection = viewProjection;
    _viewport = {x, y, width, height};
    Pieces(_viewport, hidden, _pieces);
    engine::Color fog = engine::RenderSettings::fogColor;
    for (Shader* shader : {&_lit, &_textured}) {
        shader->Use();
        shader->Set("uViewProjection", viewProjection);
        shader->Set("uLightDirection", glm::normalize(glm::vec3(0.35f, 0.9f, 0.45f)));
        shader->Set("uLightColor", glm::vec3(0.62f, 0.6f, 0.55f));
        shader->Set("uSkyAmbient", glm::vec3(0.58f, 0.62f, 0.7f));
        shader->Set("uGroundAmbient", glm::vec3(0.38f, 0.35f, 0.33f));
        shader->Set("uCameraPosition", eye);
        shader->Set("uFogColor", glm::vec3(fog.r, fog.g, fog.b));
        shader->Set("uFogDensity", engine::RenderSettings::fog ? 0.012f : 0.0f);
        shader->Set("uBrightness", brightness);
    }
    _textured.Set("uTexture", 0);
    _shadow.Use();
    _shadow.Set("uViewProjection", viewProjection);
    _shadow.Set("uBrightness", brightness);
    _current = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    _culling = true;
    _mirrored = false;

    Gather(*rt, eye, viewProjection);
    _calls.clear();
    _stream.clear();
    // Nearest batches first, so the depth test turns away what they hide before it is shaded.
    _order.clear();
    for (Batch& b : _opaque) {
        if (b.instances.empty()) continue;
        b.nearest = 1e30f;
        for (const Instance& i : b.instances) b.nearest = std::min(b.nearest, glm::length(glm::vec3(i.model[3]) - eye));
        _order.push_back(&b);
    }
    std::sort(_order.begin(), _order.end(), [](const Batch* a, const Batch* b) { return a->nearest < b->nearest; });
    for (const Batch* b : _order)
        Queue(Pass::Opaque, *b->mesh, b->submesh, b->texture, b->mirrored ? Faces::Mirrored : Faces::Front, b->instances.data(),
              b->instances.size());
    const auto& pieces = _particles.instances();
    Queue(Pass::Opaque, _meshes.Get("cube"), 0, 0, Faces::Front, pieces.data(), pieces.size());
    Queue(Pass::Shadows, _meshes.Get("disc"), 0, 0, Faces::Front, _shadows.data(), _shadows.size());
    std::sort(_clear.begin(), _clear.end(), [](const Clear& a, const Clear& b) { return a.distance > b.distance; });
    for (size_t i = 0; i < _clear.size();) {
        // Neighbours in the order that share mesh, slot and texture go in one call.
        size_t j = i;
        _run.clear();
        while (j < _clear.size() && _clear[j].mesh == _clear[i].mesh && _clear[j].submesh == _clear[i].submesh &&
               _clear[j].texture == _clear[i].texture)
            _run.push_back(_clear[j++].instance);
        Queue(Pass::Clear, *_clear[i].mesh, _clear[i].submesh, _clear[i].texture, Faces::Both, _run.data(), _run.size());
        i = j;
    }
    const auto& puffs = _particles.puffs();
    // Puffs are a few pixels across and soft: a coarse sphere looks the same as the round one,
    // and there are dozens of them, each drawn with both faces.
    const Mesh& puff = _meshes.Own("view:puff", [] { return MeshData::Sphere(6, 4); });
    Queue(Pass::Clear, puff, 0, 0, Faces::Both, puffs.data(), puffs.size());
    Upload();

    // Piece by piece, each within its own scissor; the passes in order within each.
    if (_pieces.size() > 1) {
        std::stable_sort(_calls.begin(), _calls.end(), [](const Call& a, const Call& b) { return a.piece < b.piece; });
        glEnable(GL_SCISSOR_TEST);
    }
    Pass pass = Pass::Opaque;
    size_t piece = SIZE_MAX;
    for (const Call& call : _calls) {
        if (_pieces.size() > 1 && call.piece != piece) {
            piece = call.piece;
            const PixelRect& r = _pieces[piece];
            glScissor(r.x, r.y, r.width, r.height);
            if (pass != Pass::Opaque) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                glDisable(GL_POLYGON_OFFSET_FILL);
                _current = nullptr;
                pass = Pass::Opaque;
            }
        }
        if (call.pass != pass) {
            if (call.pass == Pass::Shadows) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1, -1);
                Use(_shadow);
            } else if (call.pass == Pass::Clear) {
                if (pass == Pass::Opaque) {
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    glDepthMask(GL_FALSE);
                }
                glDisable(GL_POLYGON_OFFSET_FILL);
                _current = nullptr;
            }
            pass = call.pass;
        }
        DrawCall(call);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

}  // namespace render
