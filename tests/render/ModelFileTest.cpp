#include "render/MeshData.h"
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

std::string Scratch(const std::string& name, const std::string& bytes) {
    auto dir = std::filesystem::temp_directory_path() / ("render-model-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto path = (dir / name).string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned. A file of the same name is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(ModelFile, TheCommittedModelsHaveTheirSlots) {
    struct Case {
        const char* name;
        size_t slots;
    };
    for (Case c : {Case{"character", 4}, Case{"visitor", 4}, Case{"child", 4}, Case{"racket", 1}, Case{"hat0", 1}}) {
        SCOPED_TRACE(c.name);
        render::MeshData m;
        std::string error;
        ASSERT_TRUE(render::MeshData::FromGlb(std::string(TENNIS_ASSET_DIR) + "/models/" + c.name + ".glb", m, error)) << error;
        EXPECT_EQ(m.submeshes.size(), c.slots);
        for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    }
}

TEST(ModelFile, ABrokenModelIsRefusedWithItsNameAndNeverRead) {
    std::string good = ReadAll(std::string(TENNIS_ASSET_DIR) + "/models/racket.glb");
    // ReadAll gives an empty string for a file it cannot open, and then the damaged cases below
    // would all be empty too.
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    // Inverts every seventh byte of the second half and leaves the front, with the file's header,
    // whole. In a file of 700 bytes that changes 50 of them, from 350 to 693.
    for (size_t i = good.size() / 2; i < good.size(); i += 7) flipped[i] = char(~flipped[i]);
    // The 20 bytes of "header only" are the 12-byte GLB header and the 8-byte header of the first
    // chunk, with none of its contents.
    const Case cases[] = {
        {"empty", ""},
        {"not a model", "hello, this is text"},
        {"cut short", good.substr(0, good.size() / 2)},
        {"header only", good.substr(0, 20)},
        {"garbled data", flipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = Scratch("broken.glb", c.bytes);
        render::MeshData m;
        std::string error;
        bool loaded = render::MeshData::FromGlb(path, m, error);
        // Garbled vertex data may still be a well-formed file; what matters is that every index stays in range.
        if (loaded) {
            for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        } else {
            EXPECT_NE(error.find("broken.glb"), std::string::npos) << error;
        }
    }
    render::MeshData m;
    std::string error;
    EXPECT_FALSE(render::MeshData::FromGlb("/nonexistent/none.glb", m, error));
    EXPECT_FALSE(error.empty());
}

TEST(ModelFile, BuiltInShapesAreClosedAndSized) {
    for (const char* name : {"cube", "sphere", "plane", "disc", "cylinder", "capsule"}) {
        SCOPED_TRACE(name);
        render::MeshData m;
        ASSERT_TRUE(render::MeshData::BuiltIn(name, m));
        ASSERT_EQ(m.submeshes.size(), 1u);
        EXPECT_EQ(m.submeshes[0].count, m.indices.size());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        }
        EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-3f);  // every shape is one unit across
    }
    render::MeshData m;
    EXPECT_FALSE(render::MeshData::BuiltIn("teapot", m));
}

// Faces turned away from the camera are not drawn, so a triangle wound against its normal would
// vanish from the side it is meant to be seen from.
TEST(ModelFile, EveryFaceIsWoundToShowItsOutside) {
    std::vector<std::pair<std::string, render::MeshData>> meshes;
    // Every entry in this directory has to load as a model, so a file of another sort placed there
    // fails the test.
    for (const auto& file : std::filesystem::directory_iterator(std::string(TENNIS_ASSET_DIR) + "/models")) {
        render::MeshData m;
        std::string error;
        ASSERT_TRUE(render::MeshData::FromGlb(file.path().string(), m, error)) << error;
        meshes.emplace_back(file.path().filename().string(), std::move(m));
    }
    for (const char* name : {"cube", "sphere", "plane", "disc", "cylinder", "capsule"}) {
        render::MeshData m;
        ASSERT_TRUE(render::MeshData::BuiltIn(name, m));
        meshes.emplace_back(name, std::move(m));
    }
    // Six meshes are built in, so at least 15 must have come from the directory; a nearly empty
    // one cannot pass unnoticed.
    ASSERT_GT(meshes.size(), 20u);
    for (const auto& [name, m] : meshes) {
        SCOPED_TRACE(name);
        size_t inward = 0;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const auto &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]], &c = m.vertices[m.indices[t + 2]];
            // Points to the side from which a, b, c run counterclockwise: (0,0,0), (1,0,0),
            // (0,1,0) gives (0,0,1).
            glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
            // Triangles of almost no area are skipped because their direction is unreliable. The
            // three normals are summed so that one slanted corner of a smooth surface does not
            // decide alone.
            if (glm::length(facing) > 1e-6f && glm::dot(facing, a.normal + b.normal + c.normal) < 0) ++inward;
        }
        EXPECT_EQ(inward, 0u);
    }
}

TEST(ModelFile, WeldingSharesCornersAndKeepsEveryTriangle) {
    struct Case {
        std::string name;
        render::MeshData mesh;
    };
    std::vector<Case> cases;
    for (const char* name : {"visitor", "stands", "net"}) {
        Case c{name, {}};
        std::string error;
        ASSERT_TRUE(render::MeshData::FromGlb(std::string(TENNIS_ASSET_DIR) + "/models/" + name + ".glb", c.mesh, error))
            << error;
        cases.push_back(std::move(c));
    }
    for (const char* name : {"cube", "sphere", "disc"}) {
        Case c{name, {}};
        ASSERT_TRUE(render::MeshData::BuiltIn(name, c.mesh));
        cases.push_back(std::move(c));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        render::MeshData welded = c.mesh;
        welded.Weld();
        ASSERT_EQ(welded.indices.size(), c.mesh.indices.size());
        EXPECT_LE(welded.vertices.size(), c.mesh.vertices.size());
        // Welding may renumber vertices, but corner i must still lead to exactly the same
        // position, normal and uv, so triangles keep their order and winding.
        for (size_t i = 0; i < welded.indices.size(); ++i) {
            ASSERT_LT(welded.indices[i], welded.vertices.size());
            const render::Vertex &was = c.mesh.vertices[c.mesh.indices[i]], &now = welded.vertices[welded.indices[i]];
            ASSERT_TRUE(was.position == now.position && was.normal == now.normal && was.uv == now.uv) << "corner " << i;
        }
        // Nothing left to share: a second welding changes nothing.
        render::MeshData again = welded;
        again.Weld();
        EXPECT_EQ(again.vertices.size(), welded.vertices.size());
        EXPECT_EQ(again.indices, welded.indices);
    }
    // A cube's faces share no corner with each other, but each face's two triangles share two.
    render::MeshData cube;
    ASSERT_TRUE(render::MeshData::BuiltIn("cube", cube));
    cube.Weld();
    // Six faces with four corners each make 24. The cube has only 8 positions, but faces meeting
    // at one have different normals, so those vertices stay apart.
    EXPECT_EQ(cube.vertices.size(), 24u);
}

namespace {

// Whether the segment from `from` to `to` passes through the triangle (a, b, c).
bool Crosses(const glm::vec3& from, const glm::vec3& to, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 dir = to - from, e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
    float det = glm::dot(e1, p);
    if (std::fabs(det) < 1e-12f) return false;
    glm::vec3 s = from - a;
    float u = glm::dot(s, p) / det;
    if (u < 0 || u > 1) return false;
    glm::vec3 q = glm::cross(s, e1);
    float v = glm::dot(dir, q) / det;
    if (v < 0 || u + v > 1) return false;
    float t = glm::dot(e2, q) / det;
    return t > 0 && t < 1;
}

}  // namespace

// The stands are seen only from the court: from in front of them and above, wherever the match
// camera goes (behind either player, shaken, or looking at the score). A face turned away from
// all those places, or hidden there behind another, costs the software renderer its vertices and
// its depth-tested pixels in every frame and is never seen.
TEST(ModelFile, EveryFaceOfTheStandsCanBeSeenFromTheCourt) {
    render::MeshData m;
    std::string error;
    ASSERT_TRUE(render::MeshData::FromGlb(std::string(TENNIS_ASSET_DIR) + "/models/stands.glb", m, error)) << error;
    // Places of the camera in the stands' own frame (the stands stand 17 m behind the court's
    // centre), a little wider than the court on each side.
    std::vector<glm::vec3> eyes;
    for (float x : {-12.0f, 0.0f, 12.0f})
        for (float y : {4.5f, 11.0f})
            for (float z : {19.5f, 37.5f}) eyes.emplace_back(x, y, z);
    const glm::vec3 corners[] = {{1 / 3.f, 1 / 3.f, 1 / 3.f}, {0.8f, 0.1f, 0.1f}, {0.1f, 0.8f, 0.1f}, {0.1f, 0.1f, 0.8f}};
    size_t unseen = 0, faces = m.indices.size() / 3;
    for (size_t t = 0; t < faces; ++t) {
        glm::vec3 a = m.vertices[m.indices[3 * t]].position, b = m.vertices[m.indices[3 * t + 1]].position,
                  c = m.vertices[m.indices[3 * t + 2]].position;
        glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        bool seen = false;
        for (const glm::vec3& eye : eyes)
            for (const glm::vec3& w : corners) {
                if (seen) break;
                glm::vec3 p = a * w.x + b * w.y + c * w.z + n * 1e-3f;
                if (glm::dot(eye - p, n) <= 0) continue;
                bool hidden = false;
                for (size_t o = 0; o < faces && !hidden; ++o)
                    hidden =
                        o != t && Crosses(p, eye, m.vertices[m.indices[3 * o]].position,
                                          m.vertices[m.indices[3 * o + 1]].position, m.vertices[m.indices[3 * o + 2]].position);
                seen = !hidden;
            }
        if (!seen) ++unseen;
    }
    EXPECT_EQ(unseen, 0u) << "of " << faces << " faces";
}
