#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace render {

struct Vertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0};
};

// A mesh in memory: one index range per material slot, in slot order.
class MeshData {
public:
    struct Submesh {
        uint32_t first = 0, count = 0;
        glm::vec4 color{1};        // the model's own colour, shown when the renderer gives the slot no material
        bool doubleSided = false;  // seen from both sides; otherwise faces turned away are not drawn
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Submesh> submeshes;

    // Built-in shapes, centred on the origin unless said otherwise: a unit cube; a sphere of
    // diameter 1; a 1 x 1 plane and a disc of diameter 1 lying in y = 0 facing up (both seen from
    // either side); a cylinder
    // and a capsule of diameter 1 and height 2 along y.
    static MeshData Cube();
    static MeshData Sphere(int slices = 24, int stacks = 16);
    static MeshData Plane();
    static MeshData Disc(int segments = 40);
    static MeshData Cylinder(int segments = 24);
    static MeshData Capsule(int segments = 20, int rings = 6);
    // The shape of that name; false for a name that is not built in.
    static bool BuiltIn(const std::string& name, MeshData& out);

    // A glTF 2.0 binary file: every triangle primitive of the default scene, in node order,
    // with node transforms applied, becomes one submesh. False with `error` set when the file
    // is missing, malformed, or holds no triangles.
    static bool FromGlb(const std::string& path, MeshData& out, std::string& error);

    // Shares one vertex among the corners that agree in position, normal and uv. A model made
    // of faces keeps a corner per triangle; shared, each is shaded once per copy drawn.
    void Weld();

private:
    void Close(const glm::vec4& color = glm::vec4(1), bool doubleSided = false);  // ends the submesh begun after the last one
};

}  // namespace render
