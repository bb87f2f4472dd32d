/*
 * Turns a mesh name into GPU buffers on first request and hands out the same object afterwards.
 * Get looks for a model file, then a built-in shape, while Own calls a maker function; both pass
 * the result to Upload, which welds, measures and stores it. They share one map, so a key used by
 * either is found by both. Uploading and destruction need the GL context.
 */
#include "render/MeshLibrary.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include <algorithm>
#include <cstddef>
#include <filesystem>

namespace render {

// The instance buffer is left alone, as it was handed in from outside.
MeshLibrary::~MeshLibrary() {
    for (auto& [name, m] : _meshes) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ebo);
    }
}

const Mesh& MeshLibrary::Get(const std::string& name) {
    if (auto it = _meshes.find(name); it != _meshes.end()) return *it->second;
    MeshData data;
    std::string file = engine::Assets::Path("models/" + name + ".glb"), error;
    std::error_code ec;
    // The error_code form reports failure as false instead of throwing, so the lookup moves on to
    // the built-in shapes.
    if (std::filesystem::exists(file, ec)) {
        if (!MeshData::FromGlb(file, data, error)) {
            engine::Log::Warning("Renderer: " + error + "; drawing a cube instead");
            data = MeshData::Cube();
        }
    } else if (!MeshData::BuiltIn(name, data)) {
        engine::Log::Warning("Renderer: no mesh '" + name + "'; drawing a cube instead");
        data = MeshData::Cube();
    }
    return Upload(name, std::move(data));
}

const Mesh& MeshLibrary::Own(const std::string& key, const std::function<MeshData()>& make) {
    if (auto it = _meshes.find(key); it != _meshes.end()) return *it->second;
    return Upload(key, make());
}

const Mesh& MeshLibrary::Upload(const std::string& name, MeshData data) {
    data.Weld();
    auto m = std::make_unique<Mesh>();
    m->submeshes = data.submeshes;
    if (!data.vertices.empty()) {
        glm::vec3 lo = data.vertices[0].position, hi = lo;
        for (const Vertex& v : data.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        m->centre = (lo + hi) * 0.5f;
        m->extent = (hi - lo) * 0.5f;
        // Needs the finished centre. A unit cube gets extent 0.5 and radius about 0.866.
        for (const Vertex& v : data.vertices) m->radius = std::max(m->radius, glm::length(v.position - m->centre));
    }
    glGenVertexArrays(1, &m->vao);
    glGenBuffers(1, &m->vbo);
    glGenBuffers(1, &m->ebo);
    // Bound first because it records the attribute layout and the element buffer set below.
    glBindVertexArray(m->vao);
    glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(Vertex)), data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    // Per instance: a model matrix (four columns) and a colour.
    glBindBuffer(GL_ARRAY_BUFFER, _instances);
    const GLsizei stride = sizeof(Instance);
    // An attribute holds at most four floats, so the matrix takes four locations. The offsets are
    // 0, 16, 32 and 48 bytes, then 64 for the colour, which relies on the member order of
    // Instance.
    for (int c = 0; c < 5; ++c) {
        glEnableVertexAttribArray(GLuint(3 + c));
        glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(float) * 4 * size_t(c)));
        glVertexAttribDivisor(GLuint(3 + c), 1);
    }
    glBindVertexArray(0);
    auto& ref = *m;
    // The map owns the mesh through a pointer, so returned references survive later insertions.
    _meshes[name] = std::move(m);
    return ref;
}

}  // namespace render
