#pragma once
#include "render/Gl.h"
#include "render/MeshData.h"
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace render {

// One drawn copy of a mesh: where it is and its colour; the instance buffer holds these.
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
};

// A mesh on the GPU, ready for instanced drawing: its vertex array also reads the per-instance
// model matrix (locations 3-6) and colour (7) from the instance buffer it was made with.
struct Mesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<MeshData::Submesh> submeshes;
    // Round every vertex, in the model's own space: a box (its centre and half size) and the
    // sphere with the same centre.
    glm::vec3 centre{0}, extent{0};
    float radius = 0;
};

// Meshes by the name a Renderer gives: a model file assets/models/NAME.glb when there is one
// (read once), else a built-in shape; any other name is drawn as a cube, with one warning per
// name.
class MeshLibrary {
public:
    explicit MeshLibrary(GLuint instanceBuffer) : _instances(instanceBuffer) {}
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;
    ~MeshLibrary();

    const Mesh& Get(const std::string& name);
    // A shape the view makes for itself, kept under `key`, a name no renderer gives.
    const Mesh& Own(const std::string& key, const std::function<MeshData()>& make);

private:
    const Mesh& Upload(const std::string& name, MeshData data);

    GLuint _instances;
    std::map<std::string, std::unique_ptr<Mesh>> _meshes;
};

}  // namespace render
