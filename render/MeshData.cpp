/*
 * Builds triangle meshes in memory, either from formulas or from a binary glTF file. The shape
 * functions append quads, lathes and caps to a fresh mesh, offsetting new indices by the vertices
 * already there, and then call Close, which turns the indices added since the last range into a
 * submesh. The glTF path walks the node tree, checks accessors before reading them, bakes the node
 * transforms into the vertices and closes one range per primitive it takes. Weld is a separate
 * pass over a finished mesh: it renumbers indices without moving them, so the submesh ranges stay
 * valid.
 */
#include "render/MeshData.h"
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>
#include <unordered_map>

namespace render {
namespace {

constexpr float pi = 3.14159265358979f;

// u and v are half edges, so the sides are twice their length. The corners run counter-clockwise
// seen from the side that cross(u, v) points to; n is stored as given, so the caller must pick u
// and v to agree with it. The cube's top passes x and -z, whose cross product is +y.
void AddQuad(MeshData& m, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    uint32_t base = uint32_t(m.vertices.size());
    m.vertices.push_back({centre - u - v, n, {0, 0}});
    m.vertices.push_back({centre + u - v, n, {1, 0}});
    m.vertices.push_back({centre + u + v, n, {1, 1}});
    m.vertices.push_back({centre - u + v, n, {0, 1}});
    // Two triangles share the diagonal from corner 0 to corner 2. With 4 vertices already present
    // they become 4 5 6 and 4 6 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A surface of revolution about y: `profile(t)` gives (radius, height, normal radius, normal y)
// for t in 0..1 from bottom to top.
void AddLathe(MeshData& m, int segments, int rows, const std::function<glm::vec4(float)>& profile) {
    uint32_t base = uint32_t(m.vertices.size());
    // Both loops include their upper end. The extra column repeats the first direction with u = 1
    // instead of 0, so the texture does not run backwards across the last segment. The default
    // sphere thus gets 17 rows of 25 vertices, 425 in all.
    for (int r = 0; r <= rows; ++r) {
        glm::vec4 p = profile(float(r) / float(rows));
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * pi * float(s) / float(segments);
            glm::vec3 dir(std::sin(a), 0, std::cos(a));
            // The tiny upward nudge keeps normalize from dividing by zero if a profile returns a
            // zero normal.
            glm::vec3 n = glm::normalize(glm::vec3(dir.x * p.z, p.w, dir.z * p.z) + glm::vec3(0, 1e-6f, 0));
            m.vertices.push_back(
                {glm::vec3(dir.x * p.x, p.y, dir.z * p.x), n, {float(s) / float(segments), float(r) / float(rows)}});
        }
    }
    uint32_t stride = uint32_t(segments + 1);
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and b sit in the same column, b one row higher. The angle grows from +z towards
            // +x, so a + 1 lies to the right of a seen from outside and the triangles face
            // outwards. This holds only while the profile climbs from bottom to top.
            uint32_t a = base + uint32_t(r) * stride + uint32_t(s), b = a + stride;
            for (uint32_t i : {a, a + 1, b + 1, a, b + 1, b}) m.indices.push_back(i);
        }
}

// A fan around a centre vertex. The rim gets vertices of its own even where a lathe ends at the
// same circle, because its normals point straight up or down, not sideways. The radius must not be
// zero, since the uv divides by it.
void AddCap(MeshData& m, int segments, float y, float radius, bool up) {
    uint32_t centre = uint32_t(m.vertices.size());
    glm::vec3 n(0, up ? 1 : -1, 0);
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * pi * float(s) / float(segments);
        glm::vec3 p(std::sin(a) * radius, y, std::cos(a) * radius);
        // Maps the circle onto the largest circle inside the texture: x = -radius gives u = 0, and
        // x = radius gives u = 1.
        m.vertices.push_back({p, n, {0.5f + p.x / (2 * radius), 0.5f + p.z / (2 * radius)}});
    }
    for (int s = 0; s < segments; ++s) {
        uint32_t a = centre + 1 + uint32_t(s);
        // Centre, a, a + 1 is counter-clockwise seen from above, so a cap facing down swaps the
        // last two.
        if (up)
            for (uint32_t i : {centre, a, a + 1}) m.indices.push_back(i);
        else
            for (uint32_t i : {centre, a + 1, a}) m.indices.push_back(i);
    }
}

}  // namespace

void MeshData::Close(const glm::vec4& color, bool doubleSided) {
    // A new range starts where the previous one ended. After a submesh with first 0 and count 36,
    // closing at 60 indices gives first 36 and count 24.
    uint32_t first = submeshes.empty() ? 0 : submeshes.back().first + submeshes.back().count;
    submeshes.push_back({first, uint32_t(indices.size()) - first, color, doubleSided});
}

MeshData MeshData::Cube() {
    MeshData m;
    // Each half axis serves both as the centre of a face and as a half edge of its neighbours.
    // Faces share no vertices, since each needs its own normal: 24 vertices and 36 indices.
    const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
    AddQuad(m, z, x, y, {0, 0, 1});
    AddQuad(m, -z, -x, y, {0, 0, -1});
    AddQuad(m, x, -z, y, {1, 0, 0});
    AddQuad(m, -x, z, y, {-1, 0, 0});
    AddQuad(m, y, x, -z, {0, 1, 0});
    AddQuad(m, -y, x, z, {0, -1, 0});
    m.Close();
    return m;
}

MeshData MeshData::Sphere(int slices, int stacks) {
    MeshData m;
    AddLathe(m, slices, stacks, [](float t) {
        // Latitude from -90 to 90 degrees; t = 0.25 gives -45. The normal is the unit direction
        // and the position is half of it, hence the diameter of 1.
        float a = pi * (t - 0.5f);
        return glm::vec4(0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a));
    });
    m.Close();
    return m;
}

// Flat shapes have no inside to hide: they are seen from both sides.
MeshData MeshData::Plane() {
    MeshData m;
    AddQuad(m, glm::vec3(0), {0.5f, 0, 0}, {0, 0, -0.5f}, {0, 1, 0});
    m.Close(glm::vec4(1), true);
    return m;
}

MeshData MeshData::Disc(int segments) {
    MeshData m;
    AddCap(m, segments, 0, 0.5f, true);
    m.Close(glm::vec4(1), true);
    return m;
}

MeshData MeshData::Cylinder(int segments) {
    MeshData m;
    // One row is enough for a straight wall: t = 0 gives y = -1 and t = 1 gives y = 1, with the
    // normal level at both ends.
    AddLathe(m, segments, 1, [](float t) { return glm::vec4(0.5f, 2 * t - 1, 1, 0); });
    AddCap(m, segments, 1, 0.5f, true);
    AddCap(m, segments, -1, 0.5f, false);
    m.Close();
    return m;
}

MeshData MeshData::Capsule(int segments, int rings) {
    MeshData m;
    // Bottom hemisphere, the straight middle, top hemisphere: one profile from y = -1 to 1.
    AddLathe(m, segments, 2 * rings + 1, [rings](float t) {
        int rows = 2 * rings + 1;
        // r is the row number again. With 6 rings there are 13 rows: 0 to 6 form the bottom dome,
        // 6 to 7 the straight wall and 7 to 13 the top dome.
        float r = t * float(rows);
        if (r <= float(rings)) {
            float a = pi * 0.5f * (r / float(rings) - 1);
            return glm::vec4(0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a), std::cos(a), std::sin(a));
        }
        if (r >= float(rings + 1)) {
            float a = pi * 0.5f * ((r - float(rings + 1)) / float(rings));
            return glm::vec4(0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a), std::cos(a), std::sin(a));
        }
        // Meets both domes at their edges, -0.5 at r = rings and 0.5 at r = rings + 1, so a row
        // number that rounding pushes just past a limit still lands on practically the same point.
        return glm::vec4(0.5f, -0.5f + (r - float(rings)), 1, 0);
    });
    m.Close();
    return m;
}

// Names must match exactly, including case. An unknown name leaves out untouched.
bool MeshData::BuiltIn(const std::string& name, MeshData& out) {
    if (name == "cube") out = Cube();
    else if (name == "sphere") out = Sphere();
    else if (name == "plane") out = Plane();
    else if (name == "disc") out = Disc();
    else if (name == "cylinder") out = Cylinder();
    else if (name == "capsule") out = Capsule();
    else return false;
    return true;
}

namespace {

// Reads accessor element `i` as up to four floats (normalised integers become 0..1).
glm::vec4 ReadElement(const tinygltf::Model& model, const tinygltf::Accessor& acc, size_t i) {
    // Nothing is checked here, so Fits must have accepted the accessor first and i must be below
    // its count.
    const auto& view = model.bufferViews[size_t(acc.bufferView)];
    const auto& buffer = model.buffers[size_t(view.buffer)];
    // The stride is the view's own, or the packed element size when the view gives none, so
    // interleaved attributes work too.
    int stride = acc.ByteStride(view);
    size_t offset = view.byteOffset + acc.byteOffset + i * size_t(stride);
    int n = tinygltf::GetNumComponentsInType(uint32_t(acc.type));
    glm::vec4 v(0, 0, 0, 1);
    const unsigned char* p = buffer.data.data() + offset;
    for (int c = 0; c < n && c < 4; ++c) {
        switch (acc.componentType) {
        // Copied byte by byte because the data need not be aligned for a float.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v[c], p + 4 * c, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v[c] = p[c] / 255.0f; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t s;
            std::memcpy(&s, p + 2 * c, 2);
            v[c] = s / 65535.0f;
            break;
        }
        default: break;
        }
    }
    return v;
}

// Whether the accessor's elements lie inside its buffer.
bool Fits(const tinygltf::Model& model, const tinygltf::Accessor& acc) {
    if (acc.bufferView < 0 || size_t(acc.bufferView) >= model.bufferViews.size()) return false;
    const auto& view = model.bufferViews[size_t(acc.bufferView)];
    if (view.buffer < 0 || size_t(view.buffer) >= model.buffers.size()) return false;
    int stride = acc.ByteStride(view);
    // An empty accessor fits as long as its stride is valid. Returning here also keeps count - 1
    // below from wrapping round to a huge number.
    if (stride <= 0 || acc.count == 0) return stride > 0;
    size_t elem = size_t(tinygltf::GetComponentSizeInBytes(uint32_t(acc.componentType))) *
                  size_t(tinygltf::GetNumComponentsInType(uint32_t(acc.type)));
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 32 end at 2 * 32 + 12 = 76, not 96.
    size_t end = view.byteOffset + acc.byteOffset + (acc.count - 1) * size_t(stride) + elem;
    return end <= model.buffers[size_t(view.buffer)].data.size() && end <= view.byteOffset + view.byteLength;
}

glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    // A full matrix takes precedence over the separate parts. glTF and glm both store columns
    // first, so the numbers are copied in order.
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(node.matrix[size_t(i)]);
        return m;
    }
    // Multiplied as translation, rotation, scale, so a vertex is scaled first and moved last.
    glm::mat4 m(1);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

}  // namespace

bool MeshData::FromGlb(const std::string& path, MeshData& out, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&model, &err, &warn, path)) {
        error = path + ": " + (err.empty() ? "not a glTF binary file" : err);
        return false;
    }
    // Collected apart from out, so a failure at any later step leaves the caller's mesh as it was.
    MeshData m;
    std::string problem;
    // Held in a std::function so that the lambda can call itself for the children.
    std::function<void(int, const glm::mat4&, int)> visit = [&](int index, const glm::mat4& parent, int depth) {
        // The depth limit ends the walk if nodes refer to each other in a circle. Once problem is
        // set, the remaining visits return at once.
        if (index < 0 || size_t(index) >= model.nodes.size() || depth > 64 || !problem.empty()) return;
        const auto& node = model.nodes[size_t(index)];
        glm::mat4 world = parent * NodeMatrix(node);
        // The inverse transpose keeps normals perpendicular under uneven scale. With x doubled,
        // normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the edge (1, -1, 0),
        // which is now (2, -1, 0).
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        if (node.mesh >= 0 && size_t(node.mesh) < model.meshes.size())
            for (const auto& prim : model.meshes[size_t(node.mesh)].primitives) {
                // A mode of -1 means none was set, which counts as triangles. Strips, fans, lines
                // and points are skipped and take no submesh.
                if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
                auto pos = prim.attributes.find("POSITION");
                // A negative accessor index turns into a huge size_t and so fails the same test as
                // one that is too large.
                if (pos == prim.attributes.end() || size_t(pos->second) >= model.accessors.size()) continue;
                const auto& pa = model.accessors[size_t(pos->second)];
                if (!Fits(model, pa)) {
                    problem = "an accessor lies outside its buffer";
                    return;
                }
                const tinygltf::Accessor* na = nullptr;
                const tinygltf::Accessor* ta = nullptr;
                if (auto it = prim.attributes.find("NORMAL");
                    it != prim.attributes.end() && size_t(it->second) < model.accessors.size())
                    na = &model.accessors[size_t(it->second)];
                if (auto it = prim.attributes.find("TEXCOORD_0");
                    it != prim.attributes.end() && size_t(it->second) < model.accessors.size())
                    ta = &model.accessors[size_t(it->second)];
                // Normals and uvs are read with the position's index below, so there must be at
                // least as many of them as positions.
                if ((na && (!Fits(model, *na) || na->count < pa.count)) || (ta && (!Fits(model, *ta) || ta->count < pa.count))) {
                    problem = "an accessor lies outside its buffer";
                    return;
                }
                uint32_t base = uint32_t(m.vertices.size());
                for (size_t i = 0; i < pa.count; ++i) {
                    // Starts with the defaults of Vertex, an upward normal and a zero uv, which
                    // remain when the primitive lacks those attributes.
                    Vertex v;
                    v.position = glm::vec3(world * glm::vec4(glm::vec3(ReadElement(model, pa, i)), 1));
                    if (na) v.normal = glm::normalize(normalMatrix * glm::vec3(ReadElement(model, *na, i)));
                    if (ta) v.uv = glm::vec2(ReadElement(model, *ta, i));
                    m.vertices.push_back(v);
                }
                size_t first = m.indices.size();
                if (prim.indices >= 0 && size_t(prim.indices) < model.accessors.size()) {
                    const auto& ia = model.accessors[size_t(prim.indices)];
                    if (!Fits(model, ia)) {
                        problem = "an index accessor lies outside its buffer";
                        return;
                    }
                    const auto& view = model.bufferViews[size_t(ia.bufferView)];
                    const unsigned char* data = model.buffers[size_t(view.buffer)].data.data() + view.byteOffset + ia.byteOffset;
                    int stride = ia.ByteStride(view);
                    for (size_t i = 0; i < ia.count; ++i) {
                        const unsigned char* p = data + i * size_t(stride);
                        uint32_t idx = 0;
                        if (ia.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) idx = *p;
                        else if (ia.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                            uint16_t s;
                            std::memcpy(&s, p, 2);
                            idx = s;
                        } else std::memcpy(&idx, p, 4);
                        // Compared before base is added: a bad index could otherwise land on the
                        // vertices of another primitive unnoticed.
                        if (idx >= pa.count) {
                            problem = "an index points past the vertices";
                            return;
                        }
                        m.indices.push_back(base + idx);
                    }
                } else {
                    // Without indices, each three vertices in a row make a triangle.
                    for (uint32_t i = 0; i < uint32_t(pa.count); ++i) m.indices.push_back(base + i);
                }
                // Drops corners left over after the last whole triangle, so 8 indices become 6.
                // Later ranges therefore also start on a multiple of three.
                m.indices.resize(first + (m.indices.size() - first) / 3 * 3);
                // A mirroring node turns the faces inside out; swapping two corners turns them back.
                if (glm::determinant(glm::mat3(world)) < 0)
                    for (size_t t = first; t + 2 < m.indices.size(); t += 3) std::swap(m.indices[t + 1], m.indices[t + 2]);
                // Must follow the swap above, because the cross product takes its direction from
                // the corner order. The positions already carry the node transform, so these
                // normals need no matrix.
                if (!na)  // flat normals from each triangle; shared vertices keep the last one
                    for (size_t t = first; t + 2 < m.indices.size(); t += 3) {
                        Vertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                               &c = m.vertices[m.indices[t + 2]];
                        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
                        // A triangle without area has no direction, and normalizing a zero vector
                        // would give NaN, so its corners keep the normals they have.
                        if (glm::length(n) > 0) a.normal = b.normal = c.normal = glm::normalize(n);
                    }
                glm::vec4 color(1);
                bool doubleSided = false;
                if (prim.material >= 0 && size_t(prim.material) < model.materials.size()) {
                    const auto& material = model.materials[size_t(prim.material)];
                    const auto& f = material.pbrMetallicRoughness.baseColorFactor;
                    if (f.size() == 4) color = glm::vec4(f[0], f[1], f[2], f[3]);
                    doubleSided = material.doubleSided;
                }
                // Closes a range even when no whole triangle was left, so the primitive still
                // takes up a slot.
                m.Close(color, doubleSided);
            }
        for (int child : node.children) visit(child, world, depth + 1);
    };
    std::vector<int> roots;
    if (model.defaultScene >= 0 && size_t(model.defaultScene) < model.scenes.size())
        roots = model.scenes[size_t(model.defaultScene)].nodes;
    else if (!model.scenes.empty()) roots = model.scenes[0].nodes;
    else
        for (size_t i = 0; i < model.nodes.size(); ++i) roots.push_back(int(i));
    for (int r : roots) visit(r, glm::mat4(1), 0);
    if (!problem.empty()) {
        error = path + ": " + problem;
        return false;
    }
    // Tests indices rather than vertices, since a primitive with fewer than three corners adds
    // vertices but no triangle.
    if (m.indices.empty()) {
        error = path + ": no triangles";
        return false;
    }
    out = std::move(m);
    return true;
}

// Equality is exact, with no tolerance, so hard edges and texture seams stay split: their corners
// differ in normal or uv. Triangle order and index count do not change.
void MeshData::Weld() {
    struct Key {
        // Points into vertices instead of copying, so that array must stay in place while the map
        // is in use.
        const Vertex* v;
        bool operator==(const Key& o) const {
            return v->position == o.v->position && v->normal == o.v->normal && v->uv == o.v->uv;
        }
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            // 0 and -0 compare equal and std::hash gives them the same value, so keys that match
            // also hash alike.
            size_t h = 0;
            for (float f : {k.v->position.x, k.v->position.y, k.v->position.z, k.v->normal.x, k.v->normal.y, k.v->normal.z,
                            k.v->uv.x, k.v->uv.y})
                h = h * 1000003u ^ std::hash<float>{}(f);
            return h;
        }
    };
    std::vector<Vertex> shared;
    shared.reserve(vertices.size());
    std::vector<uint32_t> remap(vertices.size());
    std::unordered_map<Key, uint32_t, Hash> seen;
    seen.reserve(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Inserts only a vertex not met before, under the index it is about to get in shared.
        // Corners A B C A C D map to 0 1 2 0 2 3 and leave four vertices.
        auto [it, added] = seen.emplace(Key{&vertices[i]}, uint32_t(shared.size()));
        if (added) shared.push_back(vertices[i]);
        remap[i] = it->second;
    }
    for (uint32_t& index : indices) index = remap[index];
    vertices = std::move(shared);
}

}  // namespace render
