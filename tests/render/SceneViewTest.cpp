#include "Pixels.h"
#include "RenderFixture.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/Material.h"
#include "engine/presentation/Renderer.h"
#include "engine/presentation/Texture2D.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include <fstream>
#include <set>

namespace {

glm::ivec2 WorldToPixel(RenderFixture& f, glm::vec3 world) {
    engine::Camera* cam = engine::Camera::main();
    glm::vec3 s = cam->WorldToScreenPoint(world);
    return f.ToPixel({s.x, s.y});
}

// The pixels of a graphic's rectangle, as corners in the picture.
std::pair<glm::ivec2, glm::ivec2> Area(RenderFixture& f, engine::Entity& e, glm::vec2 size) {
    glm::vec2 c(e.transform().position());
    glm::ivec2 a = f.ToPixel(c + glm::vec2(-size.x, size.y) * 0.5f), b = f.ToPixel(c + glm::vec2(size.x, -size.y) * 0.5f);
    return {a, b};
}

// A camera looking down the world's z axis from the origin, over an empty scene.
void AddMainCamera(engine::Runtime& rt, engine::Color background) {
    auto& eye = rt.CreateEntity("Main Camera");
    eye.tag = "MainCamera";
    eye.AddComponent<engine::Camera>().backgroundColor = background;
}

}  // namespace

TEST(SceneView, EveryGameSceneDrawsAFullPicture) {
    for (const char* scene : {"Match", "Bonus"}) {
        SCOPED_TRACE(scene);
        RenderFixture f;
        REQUIRE_VIEW(f);
        auto loaded = f.harness.Load(scene);
        ASSERT_TRUE(loaded) << loaded.error();
        f.harness.Frames(10);
        auto picture = f.Picture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 540);
        EXPECT_EQ(picture->height(), 960);
        // Court, stands, crowd, characters and labels: many colours, not a cleared screen.
        EXPECT_GT(pixels::DistinctColours(*picture), 60);
        // The top (stands and labels) and the bottom (the court near the player) differ.
        glm::vec3 top = pixels::Median(*picture, {270, 200}, 60), bottom = pixels::Median(*picture, {270, 760}, 60);
        EXPECT_GT(glm::length(top - bottom), 0.02f) << "one flat colour from top to bottom";
        EXPECT_FALSE(f.harness.LogContains("Renderer: shader"));
    }
}

TEST(SceneView, TheCourtShowsTheChosenColourScheme) {
    // Different seeds choose different schemes; the court's own colour shows where the court
    // is, whatever the light and the panels over it do to its brightness.
    std::set<std::string> schemesSeen;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        RenderFixture f(540, 960, seed);
        REQUIRE_VIEW(f);
        auto loaded = f.harness.Load("Match");
        ASSERT_TRUE(loaded) << loaded.error();
        f.harness.Frames(3);
        f.Find("Canvas")->SetActive(false);  // the court itself, without the panels over it
        auto court = engine::Load<engine::Material>("Court");
        ASSERT_TRUE(court) << court.error();
        glm::vec3 chosen((*court)->color.r, (*court)->color.g, (*court)->color.b);
        schemesSeen.insert(std::to_string(chosen.r) + "," + std::to_string(chosen.g));
        auto picture = f.Picture();
        // Inside the near service box, clear of every line: of all the schemes' court colours,
        // the chosen one is the nearest in hue.
        glm::vec3 seen = pixels::Median(*picture, WorldToPixel(f, {2.0f, 0, 3.2f}), 4);
        float best = 1e9f;
        glm::vec3 nearest(0);
        for (const ColorScheme& s : engine::FindObjectOfType<GameManager>()->colorSchemes) {
            glm::vec3 c(s.court.r, s.court.g, s.court.b);
            float d = glm::length(pixels::Chroma(seen) - pixels::Chroma(c));
            if (d < best) best = d, nearest = c;
        }
        EXPECT_EQ(nearest, chosen) << "seen " << seen.r << "," << seen.g << "," << seen.b;
        EXPECT_LT(best, 0.08f);
    }
    EXPECT_GE(schemesSeen.size(), 2u);
}

TEST(SceneView, TheScoreLabelChangesAfterAPoint) {
    RenderFixture f;
    REQUIRE_VIEW(f);
    auto loaded = f.harness.Load("Match");
    ASSERT_TRUE(loaded) << loaded.error();
    f.harness.Frames(60);  // the opening fade has cleared, so only the digits differ
    engine::Entity* label = f.Find("Canvas/Score Texts/Player Points");
    engine::Entity* other = f.Find("Canvas/Score Texts/Opponent Points");
    ASSERT_TRUE(label && other);
    label->transform().parent()->entity().SetActive(true);  // the score shows once play starts
    auto [a, b] = Area(f, *label, label->GetComponent<engine::Text>()->size);
    auto [oa, ob] = Area(f, *other, other->GetComponent<engine::Text>()->size);
    auto before = f.Picture();

    // The sequence after a point shows the new score within a few seconds.
    engine::FindObjectOfType<GameManager>()->WinPoint();
    for (int i = 0; i < 600 && label->GetComponent<engine::Text>()->text == "0"; ++i) f.harness.Frame();
    ASSERT_EQ(label->GetComponent<engine::Text>()->text, "1");
    f.harness.Frames(90);  // the digit's own effect settles
    auto after = f.Picture();
    EXPECT_GT(pixels::ShareChanged(*before, *after, a, b), 0.04f) << "the player's digit looks the same";
    EXPECT_LT(pixels::ShareChanged(*before, *after, oa, ob), 0.02f) << "the opponent's digit changed too";
}

TEST(SceneView, ALongPieceWhoseMiddleIsOutOfViewStillShowsItsEnd) {
    // Pieces outside the view are not drawn; one that reaches into it must be, whichever way
    // it lies: a bar 40 m long with one end in sight and the rest running off out of view.
    struct Case {
        const char* name;
        glm::vec3 end, turn, away;  // the end in sight; the bar runs from it along its own x, away
    };
    const Case cases[] = {
        {"across, off to the right", {1, 0, 10}, {0, 0, 0}, {1, 0, 0}},
        {"across, off to the left", {-1, 0, 10}, {0, 0, 0}, {-1, 0, 0}},
        {"upright, up out of sight", {0, 2, 10}, {0, 0, 90}, {0, 1, 0}},
        {"lengthways, past the eye", {1, 0, 11}, {0, 90, 0}, {0, 0, -1}},
        {"slanting, off to the right", {2, 0, 10}, {0, 45, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderFixture f;
        REQUIRE_VIEW(f);
        auto& rt = f.harness.runtime;
        AddMainCamera(rt, engine::Color(0.2f, 0.3f, 0.9f, 1));
        auto& bar = rt.CreateEntity("Bar");
        bar.transform().SetEulerAngles(c.turn);
        glm::vec3 along = bar.transform().rotation() * glm::vec3(1, 0, 0);
        if (glm::dot(along, c.away) < 0) along = -along;
        bar.transform().SetPosition(c.end + along * 20.0f);
        bar.transform().SetLocalScale({40, 0.6f, 0.6f});
        auto material = std::make_shared<engine::Material>();
        material->color = engine::Color(0.95f, 0.2f, 0.1f, 1);
        auto& r = bar.AddComponent<engine::Renderer>();
        r.mesh = "cube";
        r.SetSharedMaterial(material);
        auto picture = f.Picture();
        ASSERT_TRUE(picture);
        glm::vec3 at = pixels::Median(*picture, WorldToPixel(f, c.end + along), 2);
        EXPECT_GT(at.r, at.b + 0.3f) << "the bar's end is missing: " << at.r << "," << at.g << "," << at.b;
    }
}

TEST(SceneView, APictureShowsItsNewPixelsOnceTheyChange) {
    // The GPU copy of a picture is made once; a picture painted over, or a new one that happens
    // to take the memory of a freed one, must not go on showing the old copy.
    RenderFixture f;
    REQUIRE_VIEW(f);
    auto& rt = f.harness.runtime;
    AddMainCamera(rt, engine::Color(0.1f, 0.1f, 0.1f, 1));
    auto& board = rt.CreateEntity("Board");
    board.transform().SetPosition({0, 0, 6});
    board.transform().SetLocalScale({4, 4, 0.1f});
    auto material = std::make_shared<engine::Material>();
    auto paint = [](engine::Texture2D& t, uint32_t rgba) {
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) t.SetPixel(x, y, rgba);
    };
    auto picture = std::make_shared<engine::Texture2D>(4, 4);
    paint(*picture, 0xF01010FF);
    material->texture = picture;
    auto& r = board.AddComponent<engine::Renderer>();
    r.mesh = "cube";
    r.SetSharedMaterial(material);
    auto centre = [&] {
        auto shot = f.Picture();
        return shot ? pixels::Median(*shot, WorldToPixel(f, {0, 0, 6}), 3) : glm::vec3(-1);
    };
    glm::vec3 red = centre();
    EXPECT_GT(red.r, red.b + 0.3f) << "the red picture is not shown";

    paint(*picture, 0x1010F0FF);  // painted over, same size
    glm::vec3 blue = centre();
    EXPECT_GT(blue.b, blue.r + 0.3f) << "the painted-over picture still shows red";

    // A new picture of the same size in place of the old one, as a reload makes.
    auto replacement = std::make_shared<engine::Texture2D>(4, 4);
    paint(*replacement, 0x10F010FF);
    *picture = *replacement;
    glm::vec3 green = centre();
    EXPECT_GT(green.g, green.r + 0.3f) << "the replaced picture still shows the old one";
}

TEST(SceneView, TheGpuCopyOfAPictureNoLongerShownIsLetGo) {
    RenderFixture f;  // for its GL context
    REQUIRE_VIEW(f);
    render::TextureCache cache;
    auto picture = std::make_shared<engine::Texture2D>(4, 4);
    auto target = std::make_shared<engine::RenderTexture>(8, 8);
    ASSERT_NE(cache.Get(*picture), 0u);
    ASSERT_NE(cache.Framebuffer(*target), 0u);
    for (uint64_t i = 0; i < 2 * render::TextureCache::idleFrames; ++i) {
        ASSERT_NE(cache.Get(*picture), 0u);  // shown every frame
        cache.EndFrame();
    }
    EXPECT_EQ(cache.size(), 2u) << "a picture still shown was let go";
    for (uint64_t i = 0; i <= render::TextureCache::idleFrames; ++i) cache.EndFrame();
    EXPECT_EQ(cache.size(), 1u) << "the idle picture's copy is kept, or the render texture's went";
    EXPECT_NE(cache.Get(*picture), 0u) << "shown again, it is uploaded again";
    EXPECT_EQ(cache.size(), 2u);
}

TEST(SceneView, AFigureLiftedByItsAnimationKeepsItsShadowOnTheFloor) {
    // A dancer placed on a stage 0.3 m high, its body lifted 1.5 m above it as at the top of a
    // backflip: the shadow stays on the stage, where the figure stands.
    RenderFixture f;
    REQUIRE_VIEW(f);
    auto& rt = f.harness.runtime;
    AddMainCamera(rt, engine::Color(0.1f, 0.1f, 0.1f, 1));
    engine::Camera::main()->transform().SetPosition({0, 4, -4});
    engine::Camera::main()->transform().SetEulerAngles({40, 0, 0});
    auto& stage = rt.CreateEntity("Stage");
    stage.transform().SetPosition({0, 0.15f, 2});
    stage.transform().SetLocalScale({6, 0.3f, 6});
    auto white = std::make_shared<engine::Material>();
    white->color = engine::Color(0.9f, 0.9f, 0.9f, 1);
    stage.AddComponent<engine::Renderer>().mesh = "cube";
    stage.GetComponent<engine::Renderer>()->SetSharedMaterial(white);
    auto& dancer = rt.CreateEntity("Dancer");
    dancer.transform().SetPosition({0, 0.3f, 2});
    auto& body = rt.CreateEntity("Body", &dancer.transform());
    body.transform().SetLocalPosition({0, 1.5f, 0});
    body.transform().SetLocalScale({0.05f, 0.05f, 0.05f});  // small, so it hides nothing of the floor
    body.AddComponent<engine::Renderer>().mesh = "character";
    auto picture = f.Picture();
    ASSERT_TRUE(picture);
    glm::vec3 underFeet = pixels::Median(*picture, WorldToPixel(f, {0, 0.3f, 2}), 3);
    glm::vec3 aside = pixels::Median(*picture, WorldToPixel(f, {1.5f, 0.3f, 2}), 3);
    EXPECT_LT(underFeet.r, aside.r - 0.15f) << "no shadow on the stage under the lifted figure";
}
