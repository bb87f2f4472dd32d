#include "engine/core/Assets.h"
#include "engine/core/JsonFieldReader.h"
#include "engine/core/Log.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/Material.h"
#include "engine/presentation/Renderer.h"
#include "engine/presentation/Sprite.h"
#include "engine/presentation/Texture2D.h"
#include "engine/testing/Harness.h"
#include "engine/core/FieldError.h"
#include "engine/platform/Application.h"
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {
std::shared_ptr<Material> Make(const std::string& name, Color c) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = c;
    return m;
}

// An asset folder of our own for the material files; the real one is put back afterwards.
struct TempAssets {
    std::string saved = Assets::Root();
    std::filesystem::path dir = std::filesystem::path(TENNIS_BINARY_DIR) / "test-tmp" / "assets";
    TempAssets() {
        std::filesystem::create_directories(dir / "materials");
        std::filesystem::create_directories(dir / "textures");
        Assets::SetRoot(dir.string());
    }
    ~TempAssets() { Assets::SetRoot(saved); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
};
}  // namespace

TEST(Renderer, SharedSlotsAreSharedAndOwnCopiesAreNot) {
    engine::testing::Harness h;
    auto floor = Make("Floor", Color::White());
    auto& a = h.runtime.CreateEntity("A").AddComponent<Renderer>();
    auto& b = h.runtime.CreateEntity("B").AddComponent<Renderer>();
    a.SetSharedMaterials({floor, Make("Shirt", Color::Red())});
    b.SetSharedMaterial(floor);

    a.sharedMaterials()[0]->color = Color::Green();
    EXPECT_EQ(b.sharedMaterial()->color, Color::Green());  // recolouring a shared material shows everywhere

    auto own = a.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], floor);
    EXPECT_EQ(own[0]->color, Color::Green());
    own[0]->color = Color::Black();
    EXPECT_EQ(floor->color, Color::Green());
    EXPECT_EQ(b.sharedMaterial()->color, Color::Green());
    EXPECT_EQ(a.materials()[0], own[0]);        // the copy is made once
    EXPECT_EQ(a.sharedMaterials()[0], own[0]);  // and is what the slot now draws

    // A list handed back takes the slots as given (the crowd's wardrobe); b's instance stays its own.
    auto pants = Make("Pants", Color::Yellow());
    auto list = a.materials();
    list[0] = pants;
    a.SetMaterials(list);
    EXPECT_EQ(a.sharedMaterials()[0], pants);
    EXPECT_EQ(a.sharedMaterials()[1], own[1]);
    EXPECT_NE(b.material(), floor);
    EXPECT_EQ(b.sharedMaterial(), b.material());
}

TEST(Material, NamedMaterialsLoadOnceFromTheAssets) {
    engine::testing::Harness h;
    TempAssets assets;
    Texture2D pic(2, 2);
    auto png = pic.EncodeToPNG();
    assets.Write("textures/grass.png", std::string(png.begin(), png.end()));
    assets.Write("materials/Court.json", R"({"color": "#FF0000", "texture": "grass"})");

    auto loaded = Load<Material>("Court");
    ASSERT_TRUE(loaded) << loaded.error();
    auto court = *loaded;
    EXPECT_EQ(court->name, "Court");
    EXPECT_EQ(court->color, Color(1, 0, 0, 1));
    ASSERT_NE(court->texture, nullptr);
    EXPECT_EQ(court->texture->width(), 2);
    EXPECT_EQ(*Load<Material>("Court"), court);

    // A field names the material; an unknown name is a load error naming it.
    struct Holder {
        std::shared_ptr<Material> mat;
        std::vector<std::shared_ptr<Material>> list;
        void Fields(FieldVisitor& f) {
            f("mat", mat);
            f("list", list);
        }
    } holder;
    auto data = nlohmann::json::parse(R"({"mat": "Court", "list": ["Court", null]})");
    JsonFieldReader reader(data, true);
    holder.Fields(reader);
    EXPECT_EQ(holder.mat, court);
    ASSERT_EQ(holder.list.size(), 2u);
    EXPECT_EQ(holder.list[0], court);
    EXPECT_EQ(holder.list[1], nullptr);
    auto badData = nlohmann::json::parse(R"({"mat": "Missing"})");
    JsonFieldReader bad(badData, true);
    EXPECT_THROW(holder.Fields(bad), FieldError);
}

TEST(Camera, ScreenPointsAndRaysAgree) {
    engine::testing::Harness h;
    Screen::SetSize(1280, 720);
    auto& e = h.runtime.CreateEntity("Cam");
    e.tag = "MainCamera";
    e.transform().SetPosition(glm::vec3(0, 5, 10));
    e.transform().SetEulerAngles(glm::vec3(30, 180, 0));
    auto& cam = e.AddComponent<Camera>();
    auto& other = h.runtime.CreateEntity("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &cam);
    e.SetActive(false);
    EXPECT_EQ(Camera::main(), &other);
    e.SetActive(true);

    // Straight ahead is the centre of the screen, at its distance.
    glm::vec3 ahead = e.transform().position() + e.transform().forward() * 7.0f;
    glm::vec3 centre = cam.WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_NEAR(centre.z, 7, 1e-4);
    // The camera faces -z: world -x is on the right of the screen, world up is up.
    EXPECT_GT(cam.WorldToScreenPoint(ahead + glm::vec3(-1, 0, 0)).x, 640);
    EXPECT_GT(cam.WorldToScreenPoint(ahead + glm::vec3(0, 1, 0)).y, 360);

    // A point at the top edge of the view lies half the field of view above the axis.
    cam.fieldOfView = 60;
    glm::vec3 top = e.transform().position() + e.transform().rotation() * glm::vec3(0, std::tan(glm::radians(30.0f)) * 4, 4);
    EXPECT_NEAR(cam.WorldToScreenPoint(top).y, 720, 1e-2);

    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(3, 0.5f, -8), glm::vec3(-2, 1, 2)}) {
        glm::vec3 s = cam.WorldToScreenPoint(p);
        Ray r = cam.ScreenPointToRay(glm::vec2(s));
        float along = glm::dot(p - r.origin, r.direction);
        EXPECT_LT(glm::length(r.GetPoint(along) - p), 1e-3f) << s.x << "," << s.y;
        EXPECT_NEAR(glm::length(r.direction), 1, 1e-5);
    }
}

TEST(Texture2D, PngRoundTripAndSpritesShareTheTexture) {
    Texture2D t(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            t.SetPixel(x, y, uint32_t(x * 60) << 24 | uint32_t(y * 100) << 16 | 0x3300 | uint32_t(50 + x));
    auto png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    Texture2D back;
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 4);
    EXPECT_EQ(back.height(), 3);
    EXPECT_EQ(back.pixels(), t.pixels());

    std::vector<uint8_t> junk{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(back.LoadImage(junk));
    EXPECT_EQ(back.width(), 4);  // unchanged
    EXPECT_EQ(Texture2D::FromBytes({}), nullptr);
    EXPECT_EQ(Texture2D(0, 0).EncodeToPNG().size(), 0u);

    auto shared = std::make_shared<Texture2D>(300, 200);
    auto square = Sprite::Create(shared, {50, 0, 200, 200});
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->texture, shared);
    EXPECT_EQ(square->pivot, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(Sprite::Create(shared)->rect, glm::vec4(0, 0, 300, 200));
    EXPECT_EQ(Sprite::Create(shared, {150, 0, 200, 200}), nullptr);  // outside the texture
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
    EXPECT_TRUE(square->alive());
    shared->Destroy();
    EXPECT_FALSE(square->alive());
}

namespace {

// A PNG whose header claims `width` x `height` RGBA pixels and whose data is a few bytes; its
// data chunk may claim a length of its own.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height, uint32_t idatLength = 0) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto be32 = [&](uint32_t v) {
        for (int shift : {24, 16, 8, 0}) png.push_back(uint8_t(v >> shift));
    };
    auto chunk = [&](const char* type, std::vector<uint8_t> data, uint32_t length = 0) {
        be32(length ? length : uint32_t(data.size()));
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        be32(0);  // the decoder does not check the checksum
    };
    std::vector<uint8_t> header;
    for (uint32_t v : {width, height})
        for (int shift : {24, 16, 8, 0}) header.push_back(uint8_t(v >> shift));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {0x78, 0x9c, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01}, idatLength);
    chunk("IEND", {});
    return png;
}

}  // namespace

// The decoder knows more formats than a texture takes; they are refused before it sees them.
// The short PNM made it read past its buffer; the whole one would decode.
TEST(Texture2D, FormatsATextureDoesNotTakeAreRefused) {
    auto bytes = [](std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    const std::vector<uint8_t> cases[] = {
        bytes("P5555\t5555\t55551\xa4"),
        bytes(std::string_view("P5 2 2 255\n\0\x40\x80\xff", 15)),
        bytes(std::string_view("P6 1 1 255\n\xff\0\0", 14)),
        bytes(std::string_view("8BPS\0\x01\0\0\0\0\0\0\0\x03\0\0\0\x01\0\0\0\x01\0\x08\0\x03", 26)),
        bytes("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n\x80\x80\x80\x81"),
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begin(), c.begin() + 2));
        std::vector<std::string> warnings;
        int hook = Log::AddHook([&](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(text);
        });
        Texture2D t(2, 2);
        EXPECT_FALSE(t.LoadImage(c));
        Log::RemoveHook(hook);
        EXPECT_EQ(t.width(), 2);
        EXPECT_EQ(warnings, std::vector<std::string>{"picture refused: not a PNG, JPEG, BMP, TGA or GIF file"});
    }
}

TEST(Texture2D, APictureIsRefusedOnItsHeaderWhenItPromisesTooMuch) {
    struct Case {
        uint32_t width, height;
        std::string why;
        uint32_t idatLength = 0;
    };
    const Case cases[] = {
        {8192, 8192, "more than " + std::to_string(Texture2D::kMaxPixels) + " pixels"},
        {4096, 4096, "bytes cannot hold that many"},  // within the pixel limit, but from 70 bytes
        // A small picture whose data chunk claims a gigabyte: the decoder would reserve it.
        {4, 3, "a PNG chunk claims more bytes than the file holds", 0x4441002e},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::string> warnings;
        int hook = Log::AddHook([&](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(text);
        });
        Texture2D t(2, 2);
        EXPECT_FALSE(t.LoadImage(PngClaiming(c.width, c.height, c.idatLength)));
        Log::RemoveHook(hook);
        EXPECT_EQ(t.width(), 2);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.why), std::string::npos) << warnings[0];
    }
}
