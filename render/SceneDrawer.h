#pragma once
#include "engine/core/Runtime.h"
#include "engine/presentation/Camera.h"
#include "render/MeshLibrary.h"
#include "render/Particles.h"
#include "render/Shader.h"
#include "render/TextureCache.h"
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace render {

// A rectangle of framebuffer pixels, its corner at the bottom-left as GL counts them.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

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
    // background and draws into it, every colour scaled by `brightness`. What lies under
    // `hidden`, which something opaque is drawn over afterwards, may be left undrawn.
    void Draw(const engine::Camera& camera, int x, int y, int width, int height, float brightness = 1,
              const std::vector<PixelRect>& hidden = {});

    TextureCache& textures() { return _textures; }
    int drawCalls() const { return _drawCalls; }

private:
    struct Batch {
        const Mesh* mesh;
        size_t submesh;
        GLuint texture;
        bool mirrored;
        std::vector<Instance> instances;
        float nearest;  // the distance of its nearest copy this frame
    };
    struct Clear {
        float distance;
        const Mesh* mesh;
        size_t submesh;
        GLuint texture;
        Instance instance;
    };
    enum class Faces { Front, Mirrored, Both };  // which faces of a one-sided slot are drawn
    enum class Pass { Opaque, Shadows, Clear };
    // One draw of the frame: its copies are `count` in the frame's instance stream from `first`,
    // drawn within the frame's piece `piece`.
    struct Call {
        Pass pass;
        const Mesh* mesh;
        size_t submesh;
        GLuint texture;
        Faces faces;
        size_t first, count;
        size_t piece;
    };
    // Sorts what the camera can see into opaque batches, see-through parts and shadows.
    void Gather(const engine::Runtime& rt, const glm::vec3& eye, const glm::mat4& viewProjection);
    void Use(const Shader& shader);
    void Queue(Pass pass, const Mesh& mesh, size_t submesh, GLuint texture, Faces faces, const Instance* instances, size_t count);
    // Puts the frame's instance stream in the instance buffer in one write.
    void Upload();
    void DrawCall(const Call& call);
    // The pixels a copy can touch: its box's corners on the screen, or the whole viewport when the
    // box reaches behind the eye.
    PixelRect Footprint(const Mesh& mesh, const glm::mat4& model) const;

    GLuint _instanceBuffer = 0;
    size_t _instanceCapacity = 0;  // copies the instance buffer has room for
    Shader _lit, _textured, _shadow;
    const Shader* _current = nullptr;
    bool _culling = false, _mirrored = false;
    MeshLibrary _meshes;
    TextureCache _textures;
    Particles _particles;
    // Kept from frame to frame, so a steady scene allocates nothing while it is drawn.
    std::map<std::tuple<const Mesh*, size_t, GLuint, bool>, size_t> _batchIndex;
    std::vector<Batch> _opaque;
    std::vector<Batch*> _order;
    std::vector<Clear> _clear;
    std::vector<Instance> _shadows, _run, _stream;
    std::vector<Call> _calls;
    // The parts of the viewport drawn this frame: the whole of it, or what the hidden parts leave.
    std::vector<PixelRect> _pieces, _footprints;
    PixelRect _viewport;
    glm::mat4 _viewProjection{1};
    int _drawCalls = 0;
};

}  // namespace render
