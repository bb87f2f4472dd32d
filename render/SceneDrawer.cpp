#include "render/SceneDrawer.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/presentation/RenderSettings.h"
#include "engine/presentation/Renderer.h"
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

namespace render {
namespace {

// Light and fog are worked out per vertex: the models are low-poly with a normal per face, so
// this looks the same as per pixel and leaves the software rasteriser little to do per pixel.
const char* vertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection; // towards the light
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform float uFogDensity;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out float vFog;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Scaling by the inverse squared axis lengths keeps normals right under uneven scale.
    mat3 m = mat3(model);
    vec3 inv = vec3(1.0 / max(dot(m[0], m[0]), 1e-8), 1.0 / max(dot(m[1], m[1]), 1e-8), 1.0 / max(dot(m[2], m[2]), 1e-8));
    vec3 n = normalize(m * (aNormal * inv) + vec3(0.0, 1e-6, 0.0));
    vec3 view = normalize(uCameraPosition - world.xyz);
    // Two-sided: a surface seen from behind is lit as its other side, whatever the winding.
    if (dot(n, view) < 0.0) n = -n;
    // Wrapped diffuse keeps the shaded side soft rather than black.
    float diffuse = max((dot(n, uLightDirection) + 0.35) / 1.35, 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vLight = ambient + uLightColor * diffuse;
    float rim = pow(1.0 - max(dot(n, view), 0.0), 3.0) * 0.08;  // a faint rim, for rounder shapes
    vLight += vec3(rim);
    float d = length(world.xyz - uCameraPosition) * uFogDensity;
    vFog = 1.0 - exp(-d * d);
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProjection * world;
}
)";

const char* fragmentSource = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in float vFog;
uniform int uMode;            // 0 lit, 1 blob shadow
uniform int uTextured;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    if (uMode == 1) {
        float r = length(vUv - vec2(0.5)) * 2.0;
        fragColor = vec4(0.0, 0.0, 0.05, vColor.a * (1.0 - smoothstep(0.2, 1.0, r)));
        return;
    }
    vec4 base = vColor;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    fragColor = vec4(mix(base.rgb * vLight, uFogColor, vFog), base.a);
}
)";

glm::vec4 ToVec(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Meshes that stand on the ground and get a blob shadow, with the shadow's diameter.
float ShadowSize(const engine::Renderer& r) {
    if (r.entity().CompareTag("Ball")) return 0.4f;
    if (r.mesh == "character" || r.mesh == "referee") return 0.9f;
    return 0;
}

} // namespace

SceneDrawer::SceneDrawer() : _meshes((glGenBuffers(1, &_instanceBuffer), _instanceBuffer)) {
    std::string error;
    if (!_shader.Build(vertexSource, fragmentSource, error)) engine::Log::Error("Renderer: shader: " + error);
}

SceneDrawer::~SceneDrawer() { glDeleteBuffers(1, &_instanceBuffer); }

void SceneDrawer::DrawBatch(const Mesh& mesh, size_t submesh, GLuint texture, const Instance* instances, size_t count) {
    if (count == 0 || submesh >= mesh.submeshes.size()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Instance)), instances, GL_STREAM_DRAW);
    _shader.Set("uTextured", texture ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(mesh.vao);
    const auto& s = mesh.submeshes[submesh];
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(s.count), GL_UNSIGNED_INT, (void*)(size_t(s.first) * 4), GLsizei(count));
    ++_drawCalls;
}

void SceneDrawer::Draw(const engine::Camera& camera, int x, int y, int width, int height) {
    _drawCalls = 0;
    glViewport(x, y, width, height);
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    engine::Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    if (!rt) return;

    glm::vec3 eye = camera.transform().position();
    _shader.Use();
    _shader.Set("uViewProjection", camera.ProjectionMatrix() * camera.ViewMatrix());
    _shader.Set("uLightDirection", glm::normalize(glm::vec3(0.35f, 0.9f, 0.45f)));
    _shader.Set("uLightColor", glm::vec3(0.62f, 0.6f, 0.55f));
    _shader.Set("uSkyAmbient", glm::vec3(0.58f, 0.62f, 0.7f));
    _shader.Set("uGroundAmbient", glm::vec3(0.38f, 0.35f, 0.33f));
    _shader.Set("uCameraPosition", eye);
    engine::Color fog = engine::RenderSettings::fogColor;
    _shader.Set("uFogColor", glm::vec3(fog.r, fog.g, fog.b));
    _shader.Set("uFogDensity", engine::RenderSettings::fog ? 0.012f : 0.0f);
    _shader.Set("uTexture", 0);
    _shader.Set("uMode", 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // Gather: opaque parts into batches, see-through parts into a list sorted by distance.
    for (auto& b : _opaque) b.instances.clear();
    std::map<std::tuple<const Mesh*, size_t, GLuint>, size_t> batchIndex;
    for (size_t i = 0; i < _opaque.size(); ++i)
        batchIndex[{_opaque[i].mesh, _opaque[i].submesh, _opaque[i].texture}] = i;
    struct Clear {
        float distance;
        const Mesh* mesh;
        size_t submesh;
        GLuint texture;
        Instance instance;
    };
    std::vector<Clear> clear;
    std::vector<Instance> shadows;
    for (engine::Renderer* r : rt->FindObjectsOfType<engine::Renderer>()) {
        if (!r->enabled() || r->mesh.empty()) continue;
        const Mesh& mesh = _meshes.Get(r->mesh);
        glm::mat4 model = r->transform().localToWorld();
        const auto& slots = r->sharedMaterials();
        for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
            const engine::Material* mat = slots.empty() ? nullptr : slots[std::min(s, slots.size() - 1)].get();
            glm::vec4 color = mat ? ToVec(mat->color) : mesh.submeshes[s].color;
            GLuint texture = mat && mat->texture ? _textures.Get(*mat->texture) : 0;
            if (color.a <= 0.003f) continue;
            Instance inst{model, color};
            if (color.a < 0.995f) {
                clear.push_back({glm::length(glm::vec3(model[3]) - eye), &mesh, s, texture, inst});
                continue;
            }
            auto key = std::make_tuple(&mesh, s, texture);
            auto it = batchIndex.find(key);
            if (it == batchIndex.end()) {
                it = batchIndex.emplace(key, _opaque.size()).first;
                _opaque.push_back({&mesh, s, texture, {}});
            }
            _opaque[it->second].instances.push_back(inst);
        }
        if (float size = ShadowSize(*r); size > 0) {
            glm::vec3 p = r->transform().position();
            bool ball = r->entity().CompareTag("Ball");
            float ground = ball ? 0.0f : p.y;
            float height = std::max(0.0f, p.y - ground);
            float fade = ball ? std::clamp(1.0f - height / 6.0f, 0.25f, 1.0f) : 1.0f;
            glm::mat4 m = glm::scale(glm::translate(glm::mat4(1), glm::vec3(p.x, ground + 0.012f, p.z)),
                                     glm::vec3(size * (0.6f + 0.4f * fade), 1, size * (0.6f + 0.4f * fade)));
            shadows.push_back({m, glm::vec4(0, 0, 0, 0.45f * fade)});
        }
    }
    std::erase_if(_opaque, [](const Batch& b) { return b.instances.empty(); });
    // Nearest batches first, so the depth test turns away what they hide before it is shaded.
    auto nearest = [&eye](const Batch& b) {
        float d = 1e30f;
        for (const Instance& i : b.instances) d = std::min(d, glm::length(glm::vec3(i.model[3]) - eye));
        return d;
    };
    std::vector<std::pair<float, const Batch*>> order;
    for (const Batch& b : _opaque) order.emplace_back(nearest(b), &b);
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, b] : order) DrawBatch(*b->mesh, b->submesh, b->texture, b->instances.data(), b->instances.size());
    const Mesh& cube = _meshes.Get("cube");
    const auto& pieces = _particles.instances();
    DrawBatch(cube, 0, 0, pieces.data(), pieces.size());

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    _shader.Set("uMode", 1);
    DrawBatch(_meshes.Get("disc"), 0, 0, shadows.data(), shadows.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    _shader.Set("uMode", 0);

    std::sort(clear.begin(), clear.end(), [](const Clear& a, const Clear& b) { return a.distance > b.distance; });
    for (size_t i = 0; i < clear.size();) {
        // Neighbours in the order that share mesh, slot and texture go in one call.
        size_t j = i;
        std::vector<Instance> run;
        while (j < clear.size() && clear[j].mesh == clear[i].mesh && clear[j].submesh == clear[i].submesh &&
               clear[j].texture == clear[i].texture)
            run.push_back(clear[j++].instance);
        DrawBatch(*clear[i].mesh, clear[i].submesh, clear[i].texture, run.data(), run.size());
        i = j;
    }
    const auto& puffs = _particles.puffs();
    DrawBatch(_meshes.Get("sphere"), 0, 0, puffs.data(), puffs.size());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace render
