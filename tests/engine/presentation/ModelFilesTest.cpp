/*
 * Checks the .glb models on disk, and the scene files that name them, without going through an
 * engine loader. ReadGlb splits a file into its JSON document and binary bytes and has to succeed
 * first, because CheckPrimitives follows the document's accessors into those bytes. The bounds
 * CheckPrimitives gathers on the way are what the size test compares with the agreed heights. The
 * last test needs neither: it walks the JSON of scenes and templates and asks only whether a file
 * exists for a named mesh.
 */
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kModels = std::string(TENNIS_ASSET_DIR) + "/models/";

// A file that cannot be opened gives an empty vector, which ReadGlb then turns down as too short.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Copies with memcpy because an offset into a byte vector need not be aligned for a uint32_t. The
// caller must have made sure that at + 4 stays within b.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;  // glTF is little-endian, like every machine this builds on
}

float F32(const std::vector<uint8_t>& b, size_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A glb as a reader sees it: header, JSON chunk, binary chunk. Fails the test on any
// inconsistency a loader would trip over.
struct Glb {
    nlohmann::json doc;
    std::vector<uint8_t> bin;
};

::testing::AssertionResult ReadGlb(const std::string& path, Glb& out) {
    auto b = ReadAll(path);
    // 28 is the 12-byte file header plus two 8-byte chunk headers, so the fixed offsets read
    // below, up to byte 19, exist.
    if (b.size() < 28) return ::testing::AssertionFailure() << path << ": too short";
    if (std::memcmp(b.data(), "glTF", 4) != 0) return ::testing::AssertionFailure() << "no glTF magic";
    if (U32(b, 4) != 2) return ::testing::AssertionFailure() << "version " << U32(b, 4);
    if (U32(b, 8) != b.size()) return ::testing::AssertionFailure() << "length field differs from the file size";
    uint32_t jsonLength = U32(b, 12);
    // The JSON text starts at byte 20, and the 8 bytes of the next chunk header must fit behind
    // it: with a jsonLength of 100 the file needs at least 128 bytes.
    if (std::memcmp(b.data() + 16, "JSON", 4) != 0 || 20 + jsonLength + 8 > b.size() || jsonLength % 4)
        return ::testing::AssertionFailure() << "bad JSON chunk";
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value and
    // becomes a test message.
    out.doc = nlohmann::json::parse(b.begin() + 20, b.begin() + 20 + jsonLength, nullptr, false);
    if (out.doc.is_discarded()) return ::testing::AssertionFailure() << "JSON chunk does not parse";
    size_t binAt = 20 + jsonLength;
    uint32_t binLength = U32(b, binAt);
    // The binary data must end exactly where the file does, so stray bytes or a further chunk
    // after it are refused too.
    if (std::memcmp(b.data() + binAt + 4, "BIN\0", 4) != 0 || binAt + 8 + binLength != b.size())
        return ::testing::AssertionFailure() << "bad BIN chunk";
    out.bin.assign(b.begin() + binAt + 8, b.end());
    return ::testing::AssertionSuccess();
}

struct Bounds {
    // Starts inside out so that the first vertex replaces both ends: a first y of 0.5 makes lo and
    // hi both 0.5.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
};

// Checks each primitive's accessors against the binary chunk, reads the positions back and
// returns the model's bounds.
::testing::AssertionResult CheckPrimitives(const Glb& g, size_t slots, Bounds& bounds) {
    const auto& prims = g.doc["meshes"][0]["primitives"];
    if (g.doc["meshes"].size() != 1) return ::testing::AssertionFailure() << "not exactly one mesh";
    if (prims.size() != slots) return ::testing::AssertionFailure() << prims.size() << " primitives, want " << slots;
    if (g.doc["materials"].size() != slots) return ::testing::AssertionFailure() << "materials differ from slots";
    for (size_t i = 0; i < prims.size(); ++i) {
        const auto& p = prims[i];
        // Primitive order is the slot order. A primitive without a material reads as -1, which
        // equals no index and so fails here.
        if (p.value("material", -1) != int(i)) return ::testing::AssertionFailure() << "primitive " << i << " is not slot " << i;
        if (!p["attributes"].contains("NORMAL")) return ::testing::AssertionFailure() << "primitive " << i << " has no normals";
        const auto& pos = g.doc["accessors"][p["attributes"]["POSITION"].get<int>()];
        const auto& idx = g.doc["accessors"][p["indices"].get<int>()];
        int vertices = pos["count"];
        for (const auto* acc : {&pos, &idx}) {
            const auto& view = g.doc["bufferViews"][(*acc)["bufferView"].get<int>()];
            size_t elem = (*acc)["type"] == "VEC3" ? 12 : ((*acc)["componentType"] == 5123 ? 2 : 4);
            // One past the last byte the accessor uses: 100 VEC3 positions at offset 0 end at
            // 1200. An absent byteOffset counts as 0.
            size_t end = view.value("byteOffset", 0) + (*acc).value("byteOffset", 0) + elem * (*acc)["count"].get<size_t>();
            // Has to pass before the loops below, which index g.bin directly. The end must lie
            // within both the binary chunk and the accessor's own view.
            if (end > g.bin.size() || end > view.value("byteOffset", 0) + view["byteLength"].get<size_t>())
                return ::testing::AssertionFailure() << "primitive " << i << " reads past its buffer";
        }
        const auto& iview = g.doc["bufferViews"][idx["bufferView"].get<int>()];
        for (int k = 0; k < idx["count"].get<int>(); ++k) {
            size_t at = iview.value("byteOffset", 0) + k * (idx["componentType"] == 5123 ? 2 : 4);
            // Two-byte indices are put together low byte first, so the bytes 0x34 0x12 give
            // 0x1234.
            uint32_t v = idx["componentType"] == 5123 ? uint32_t(g.bin[at] | g.bin[at + 1] << 8) : U32(g.bin, at);
            if (v >= uint32_t(vertices))
                return ::testing::AssertionFailure() << "primitive " << i << " indexes past its vertices";
        }
        const auto& pview = g.doc["bufferViews"][pos["bufferView"].get<int>()];
        for (int k = 0; k < vertices; ++k)
            for (int c = 0; c < 3; ++c) {
                float v = F32(g.bin, pview.value("byteOffset", 0) + k * 12 + c * 4);
                bounds.lo[c] = std::min(bounds.lo[c], v), bounds.hi[c] = std::max(bounds.hi[c], v);
            }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(ModelFiles, EveryAgreedModelLoadsWithItsSlots) {
    struct Case {
        const char* name;
        size_t slots;
    } cases[] = {
        {"character", 4}, {"visitor", 4}, {"child", 4}, {"court", 2},   {"racket", 1},  {"hat0", 1},
        {"hat1", 1},      {"hat2", 1},    {"hair0", 1}, {"hair1", 1},   {"hair2", 1},   {"glasses", 1},
        {"skirt", 1},     {"hat", 1},     {"net", 1},   {"stands", 1},  {"stadium", 1}, {"referee", 1},
        {"arrow", 1},     {"target", 1},  {"cup", 1},   {"diamond", 1}, {"podium", 1},
    };
    for (const auto& c : cases) {
        Glb g;
        // ASSERT here, because CheckPrimitives cannot work on an unread document; the EXPECT below
        // lets the remaining models be checked after one fails.
        ASSERT_TRUE(ReadGlb(kModels + c.name + ".glb", g)) << c.name;
        Bounds b;
        EXPECT_TRUE(CheckPrimitives(g, c.slots, b)) << c.name;
    }
}

TEST(ModelFiles, BodiesStandOnTheirOriginAtTheAgreedSize) {
    struct Case {
        const char* name;
        float minHeight, maxHeight;
    } cases[] = {{"character", 1.7f, 1.9f}, {"visitor", 1.7f, 1.9f}, {"child", 1.0f, 1.4f}};
    for (const auto& c : cases) {
        Glb g;
        ASSERT_TRUE(ReadGlb(kModels + c.name + ".glb", g));
        Bounds b;
        ASSERT_TRUE(CheckPrimitives(g, 4, b));
        EXPECT_NEAR(b.lo[1], 0.0f, 0.01f) << c.name << ": feet on the origin";
        EXPECT_GE(b.hi[1], c.minHeight) << c.name;
        EXPECT_LE(b.hi[1], c.maxHeight) << c.name;
        // Compares the two sides instead of asking for exact symmetry: -0.45 and 0.40 differ by
        // 0.05 and pass.
        EXPECT_NEAR(b.lo[0], -b.hi[0], 0.2f) << c.name << ": centred on x";
    }
}

TEST(ModelFiles, EveryMeshTheScenesNameExists) {
    const std::set<std::string> builtIn = {"cube", "sphere", "plane", "disc", "cylinder", "capsule"};
    std::vector<std::string> missing;
    // Held in a std::function so that the lambda can call itself through the captured name.
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j, const std::string& file) {
        if (j.is_object()) {
            if (j.value("type", "") == "Renderer" && j.contains("mesh")) {
                std::string mesh = j["mesh"];
                if (!builtIn.count(mesh) && !std::filesystem::exists(kModels + mesh + ".glb"))
                    missing.push_back(file + ": " + mesh);
            }
            // Goes on into the members even after a Renderer was found, so objects nested at any
            // depth are visited.
            for (const auto& [k, v] : j.items()) walk(v, file);
        } else if (j.is_array()) {
            for (const auto& v : j) walk(v, file);
        }
    };
    for (const char* folder : {"scenes", "templates"})
        for (const auto& entry : std::filesystem::directory_iterator(std::string(TENNIS_ASSET_DIR) + "/" + folder)) {
            std::ifstream in(entry.path());
            walk(nlohmann::json::parse(in, nullptr, false), entry.path().filename().string());
        }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}
