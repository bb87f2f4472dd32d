#pragma once
#include "engine/presentation/Camera.h"
#include "render/MeshLibrary.h"
#include "render/Particles.h"
#include "render/Shader.h"
#include "render/TextureCache.h"
#include <memory>
#include <vector>

namespace render {

// Draws the scene's renderers as one camera sees them, into the bound framebuffer: opaque
// meshes instanced by mesh, slot and texture; blob shadows under characters and balls;
// see-through meshes back to front; particles. One directional light with a soft sky and
// ground ambient, and the scene's fog.
class SceneDrawer {
public:
    SceneDrawer();  // needs a current GL context
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;
    ~SceneDrawer();

    // Advances the particles once per frame, by game time.
    void Update(float dt) { _particles.Update(dt); }
    // Clears the viewport (x, y from the bottom-left, width x height) to the camera's
    // background and draws into it.
    void Draw(const engine::Camera& camera, int x, int y, int width, int height);

    TextureCache& textures() { return _textures; }
    int drawCalls() const { return _drawCalls; }

private:
    struct Batch {
        const Mesh* mesh;
        size_t submesh;
        GLuint texture;
        std::vector<Instance> instances;
    };
    void DrawBatch(const Mesh& mesh, size_t submesh, GLuint texture, const Instance* instances, size_t count);

    GLuint _instanceBuffer = 0;
    Shader _shader;
    MeshLibrary _meshes;
    TextureCache _textures;
    Particles _particles;
    std::vector<Batch> _opaque;
    int _drawCalls = 0;
};

} // namespace render
