#include "Pixels.h"
#include "RenderFixture.h"
#include "SdlEvents.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Ball.h"
#include "game/Player.h"
#include "engine/presentation/AnimationController.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/Renderer.h"
#include <SDL.h>

namespace {

// A camera over nothing and one panel in the middle of the screen.
struct PanelScene {
    engine::Entity* panel;
    engine::Image* image;
    engine::CanvasGroup* group;
    explicit PanelScene(RenderFixture& f) {
        auto& rt = f.harness.runtime;
        auto& cam = rt.CreateEntity("Camera");
        cam.AddComponent<engine::Camera>().backgroundColor = engine::Color(0.1f, 0.1f, 0.1f, 1);
        auto& canvas = rt.CreateEntity("Canvas");
        panel = &rt.CreateEntity("Panel", &canvas.transform());
        panel->transform().SetPosition({270, 480, 0});
        image = &panel->AddComponent<engine::Image>();
        image->size = {300, 200};
        image->color = engine::Color(0.2f, 0.75f, 0.4f, 1);
        group = &panel->AddComponent<engine::CanvasGroup>();
    }
};

void Click(int x, int y) { PushClick({x, y}); }

// The match in the window as after the first stroke: the game's panel, with its pause button,
// shows and the start panel leaves.
::testing::AssertionResult OpenTheMatchsPanel(RenderFixture& f) {
    f.harness.host.SetInput(&f.view.input());
    auto loaded = f.harness.Load("Match");
    if (!loaded) return ::testing::AssertionFailure() << loaded.error();
    f.harness.Frames(2);
    f.Find("Canvas/Game Panel")->SetActive(true);
    f.Find("Canvas/Start Panel")->GetComponent<engine::AnimationController>()->SetTrigger("Hide");
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(InterfaceView, AShownPanelCoversItsAreaAndAHiddenOneNothing) {
    struct Case {
        const char* name;
        bool active;
        float groupAlpha;
        bool covers;
    };
    const Case cases[] = {
        {"shown", true, 1, true},
        {"deactivated", false, 1, false},
        {"faded out", true, 0, false},
    };
    // The panel is measured in a window of the game's shape and in a wider one, where the
    // game's frame sits in the middle.
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(900, 800)})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            RenderFixture f(size.x, size.y);
            REQUIRE_VIEW(f);
            PanelScene s(f);
            s.panel->SetActive(c.active);
            s.group->alpha = c.groupAlpha;
            auto picture = f.Picture();
            glm::vec3 green(0.2f, 0.75f, 0.4f);
            // Just inside the edges, and just outside them.
            glm::ivec2 a = f.ToPixel({125, 575}), b = f.ToPixel({415, 385});
            glm::ivec2 oa = f.ToPixel({100, 600}), ob = f.ToPixel({440, 590});
            float inside = pixels::ShareNear(*picture, a, b, green, 0.06f);
            if (c.covers) EXPECT_GT(inside, 0.97f);
            else EXPECT_LT(inside, 0.01f);
            EXPECT_LT(pixels::ShareNear(*picture, oa, ob, green, 0.06f), 0.01f);
        }
}

TEST(InterfaceView, AClickOnPauseInTheWindowPausesAndNeverReachesTheGame) {
    // The window's pointer, mapped through a window twice the reference size.
    RenderFixture f(1080, 1920);
    REQUIRE_VIEW(f);
    ASSERT_TRUE(OpenTheMatchsPanel(f));
    engine::Entity* pause = f.Find("Canvas/Game Panel/Pause Button");
    ASSERT_TRUE(pause);
    auto* panel = f.Find("Canvas/Pause Panel")->GetComponent<engine::AnimationController>();
    ASSERT_FALSE(panel->GetBool("Show"));

    // Beside the button: nothing is pressed.
    glm::ivec2 beside = f.ToPixel(glm::vec2(pause->transform().position()) + glm::vec2(80, -80));
    Click(beside.x, beside.y);
    f.harness.Frames(3);
    EXPECT_FALSE(panel->GetBool("Show"));

    glm::ivec2 at = f.ToPixel(glm::vec2(pause->transform().position()));
    bool gameSawPress = false;
    Click(at.x, at.y);
    for (int i = 0; i < 3; ++i) {
        f.harness.Frame();
        gameSawPress |= engine::Input::GetMouseButton() || engine::Input::GetMouseButtonUp();
    }
    EXPECT_TRUE(panel->GetBool("Show"));
    f.harness.Frames(30);  // the panel shows before time stands still
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the game is not paused";
    EXPECT_FALSE(gameSawPress);
    engine::Time::SetTimeScale(1);
}

TEST(InterfaceView, ASwipeOnThePausePanelAsItAppearsServesNothing) {
    RenderFixture f;
    REQUIRE_VIEW(f);
    engine::PlayerPrefs::SetInt("SHOW INSTRUCTIONS", 999);
    // The player's serve is due, with the match's panel and its pause button up.
    ASSERT_TRUE(OpenTheMatchsPanel(f));
    f.harness.Frames(30);
    ASSERT_TRUE(engine::FindObjectOfType<Player>()->showBar);
    auto* panel = f.Find("Canvas/Pause Panel")->GetComponent<engine::AnimationController>();
    glm::vec2 pause(f.Find("Canvas/Game Panel/Pause Button")->transform().position());
    glm::vec2 resume(f.Find("Canvas/Pause Panel/Resume Button")->transform().position());

    // Pause, and at once a swipe across the panel as it shows, beside its resume button.
    PushClick(f.ToPixel(pause));
    f.harness.Frames(2);
    ASSERT_TRUE(panel->GetBool("Show"));
    ASSERT_NE(engine::Time::timeScale(), 0) << "the panel shows before time stands still";
    PushMouse(SDL_MOUSEBUTTONDOWN, f.ToPixel({150, 300}));
    for (int x = 150; x <= 390; x += 60) {
        PushMouse(SDL_MOUSEMOTION, f.ToPixel({float(x), 300}));
        f.harness.Frame();
    }
    PushMouse(SDL_MOUSEBUTTONUP, f.ToPixel({390, 300}));
    f.harness.Frames(30);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(engine::FindObjectOfType<Ball>(), nullptr) << "a swipe on the pause panel served";

    PushClick(f.ToPixel(resume));
    f.harness.Frames(3);
    EXPECT_FALSE(panel->GetBool("Show"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    f.harness.Frames(30);
    EXPECT_EQ(engine::FindObjectOfType<Ball>(), nullptr) << "the resume sent a serve on its way";
    EXPECT_TRUE(engine::FindObjectOfType<Player>()->showBar) << "the serve is still the player's to make";
}

TEST(InterfaceView, ARawImageShowsWhatItsCameraDrewIntoTheRenderTexture) {
    RenderFixture f;
    REQUIRE_VIEW(f);
    auto& rt = f.harness.runtime;
    auto target = std::make_shared<engine::RenderTexture>(128, 128);
    // A second camera looks at an orange cube and draws into the texture only.
    auto& eye = rt.CreateEntity("Model Camera");
    eye.transform().SetPosition({100, 0, -3});
    auto& cam = eye.AddComponent<engine::Camera>();
    cam.targetTexture = target;
    cam.backgroundColor = engine::Color(0.1f, 0.2f, 0.8f, 1);
    auto& cube = rt.CreateEntity("Cube");
    cube.transform().SetPosition({100, 0, 0});
    auto material = std::make_shared<engine::Material>();
    material->color = engine::Color(1, 0.55f, 0.1f, 1);
    cube.AddComponent<engine::Renderer>().mesh = "cube";
    cube.GetComponent<engine::Renderer>()->SetSharedMaterial(material);
    // The main camera sees nothing but grey; the picture of the cube is on the interface.
    auto& main = rt.CreateEntity("Main Camera");
    main.tag = "MainCamera";
    main.AddComponent<engine::Camera>().backgroundColor = engine::Color(0.5f, 0.5f, 0.5f, 1);
    auto& shown = rt.CreateEntity("Portrait");
    shown.transform().SetPosition({270, 480, 0});
    auto& raw = shown.AddComponent<engine::RawImage>();
    raw.size = {256, 256};
    raw.texture = target;

    auto picture = f.Picture();
    // The cube fills the middle of the portrait, the texture's background its corners, and the
    // main camera's grey lies outside it.
    glm::vec3 middle = pixels::Median(*picture, f.ToPixel({270, 480}), 6);
    glm::vec3 corner = pixels::Median(*picture, f.ToPixel({150, 600}), 3);
    glm::vec3 outside = pixels::Median(*picture, f.ToPixel({60, 100}), 3);
    EXPECT_GT(middle.r, middle.b + 0.3f) << "no orange cube in the portrait";
    EXPECT_GT(corner.b, corner.r + 0.3f) << "no blue background in the portrait's corner";
    EXPECT_NEAR(outside.r, 0.5f, 0.05f);
    EXPECT_NEAR(outside.b, 0.5f, 0.05f);
}

TEST(InterfaceView, ARoundedPanelIsFilledWholeAndOnceInsideItsSoftEdge) {
    // A hole in the fill shows the background; a pixel filled twice shows a translucent panel
    // darker. Either shows at a pixel well inside the outline, and a pixel well outside it must
    // keep the background.
    struct Case {
        const char* name;
        glm::vec2 extent;
        float alpha;
    };
    const Case cases[] = {{"wide", {300, 200}, 1},
                          {"tall and narrow", {60, 400}, 1},
                          {"translucent", {200, 80}, 0.5f},
                          {"translucent and tiny", {20, 16}, 0.6f},
                          {"large", {480, 700}, 1}};
    RenderFixture f;
    REQUIRE_VIEW(f);
    PanelScene s(f);
    const glm::vec3 background(0.1f), colour(0.2f, 0.75f, 0.4f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.image->size = c.extent;
        s.image->color = engine::Color(colour.r, colour.g, colour.b, c.alpha);
        auto picture = f.Picture();
        // The outline as drawn, in window pixels (the window is the reference screen here).
        const glm::vec2 centre(270, 480), half = c.extent * 0.5f;
        const float radius = std::max(std::min({12.0f, half.x - 1, half.y - 1}), 0.0f);
        const glm::vec3 fill = colour * c.alpha + background * (1 - c.alpha);
        int wrongInside = 0, wrongOutside = 0, inside = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) {
                glm::vec2 d = glm::abs(glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - centre) - (half - radius);
                float beyond = glm::length(glm::max(d, 0.0f)) + std::min(std::max(d.x, d.y), 0.0f) - radius;
                if (std::fabs(beyond) < 1.5f) continue;  // the soft edge
                glm::vec3 want = beyond < 0 ? fill : background, got = pixels::At(*picture, x, y);
                bool near = glm::all(glm::lessThan(glm::abs(got - want), glm::vec3(1.5f / 255)));
                if (beyond < 0) ++inside, wrongInside += !near;
                else wrongOutside += !near;
            }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(wrongInside, 0);
        EXPECT_EQ(wrongOutside, 0);
    }
}

TEST(InterfaceView, AVeilOverTheFrameDimsWhatLiesBeneathItAndNothingDrawnAfterIt) {
    // Beneath the veil: the camera's background, a white cube bright enough to be clamped and a
    // green panel before it in the canvas; a red panel comes after it. Through a veil of alpha a
    // and colour v, each colour c beneath shows as (1 - a) c + a v.
    struct Case {
        const char* name;
        engine::Color veil;
    };
    const Case cases[] = {{"black", engine::Color(0, 0, 0, 0.4f)}, {"navy", engine::Color(0.1f, 0.1f, 0.4f, 0.4f)}};
    // Without a camera, the window's own background lies beneath the veil.
    for (bool camera : {true, false})
        for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(900, 800)})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                             (camera ? "" : " with no camera"));
                RenderFixture f(size.x, size.y);
                REQUIRE_VIEW(f);
                auto& rt = f.harness.runtime;
                if (camera) {
                    auto& cam = rt.CreateEntity("Main Camera");
                    cam.tag = "MainCamera";
                    cam.transform().SetPosition({0, 4, 0});
                    cam.transform().SetEulerAngles({90, 0, 0});  // looking down on the cube's lit top
                    cam.AddComponent<engine::Camera>().backgroundColor = engine::Color(0.3f, 0.6f, 0.9f, 1);
                }
                auto& cube = rt.CreateEntity("Cube");
                cube.transform().SetPosition({0, 0, 0});
                cube.AddComponent<engine::Renderer>().mesh = "cube";
                auto white = std::make_shared<engine::Material>();
                white->color = engine::Color(1, 1, 1, 1);
                cube.GetComponent<engine::Renderer>()->SetSharedMaterial(white);
                auto& canvas = rt.CreateEntity("Canvas");
                auto panel = [&](const char* name, glm::vec2 at, glm::vec2 extent, engine::Color colour) {
                    auto& e = rt.CreateEntity(name, &canvas.transform());
                    e.transform().SetPosition({at.x, at.y, 0});
                    auto& image = e.AddComponent<engine::Image>();
                    image.size = extent;
                    image.color = colour;
                    return &e;
                };
                panel("Green", {150, 800}, {160, 120}, engine::Color(0.2f, 0.75f, 0.4f, 1));
                engine::Entity* veil = panel("Veil", {270, 480}, {540, 960}, c.veil);
                panel("Red", {390, 800}, {160, 120}, engine::Color(0.9f, 0.2f, 0.2f, 1));

                veil->SetActive(false);
                auto clear = f.Picture();
                veil->SetActive(true);
                auto veiled = f.Picture();
                glm::vec3 v(c.veil.r, c.veil.g, c.veil.b);
                float a = c.veil.a;
                struct Spot {
                    const char* what;
                    glm::vec2 at;
                    bool beneath;
                };
                const Spot spots[] = {{"background", {60, 500}, true},
                                      {"cube", {270, 480}, true},
                                      {"panel before the veil", {150, 800}, true},
                                      {"panel after it", {390, 800}, false}};
                for (const Spot& s : spots) {
                    SCOPED_TRACE(s.what);
                    glm::vec3 before = pixels::Median(*clear, f.ToPixel(s.at), 4);
                    glm::vec3 after = pixels::Median(*veiled, f.ToPixel(s.at), 4);
                    glm::vec3 expected = s.beneath ? before * (1 - a) + v * a : before;
                    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], expected[i], 0.02f) << "channel " << i;
                }
                if (camera) {
                    EXPECT_GT(pixels::Median(*clear, f.ToPixel({270, 480}), 4).g, 0.97f) << "the cube is not lit to white";
                }
                if (size.x > 540) {
                    // The bars beside the frame lie outside the veil.
                    glm::ivec2 bar(size.x / 20, size.y / 2);
                    glm::vec3 before = pixels::Median(*clear, bar, 3), after = pixels::Median(*veiled, bar, 3);
                    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], before[i], 0.01f) << "bar channel " << i;
                }
            }
}

TEST(InterfaceView, WhatAnOpaquePanelLeavesOfTheSceneShowsAsItWouldWithTheSceneDrawnBeneath) {
    // A floor of cubes in two colours fills the view, a colour edge every few dozen pixels; a panel in
    // full colour leaves the scene beneath it undrawn. Beside the panel, and at its soft edge and
    // rounded corners, the picture must be the one a panel just short of full colour gives, which
    // has the whole scene drawn beneath it.
    struct Case {
        const char* name;
        glm::vec2 centre, extent;
    };
    const Case cases[] = {{"in the middle", {270, 480}, {400, 600}}, {"high and wide", {250, 700}, {500, 300}}};
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(900, 800)})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y));
            RenderFixture f(size.x, size.y);
            REQUIRE_VIEW(f);
            auto& rt = f.harness.runtime;
            auto& cam = rt.CreateEntity("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().SetPosition({0, 12, 0});
            cam.transform().SetEulerAngles({90, 0, 0});
            cam.AddComponent<engine::Camera>().backgroundColor = engine::Color(0.1f, 0.1f, 0.1f, 1);
            std::shared_ptr<engine::Material> colours[2] = {std::make_shared<engine::Material>(),
                                                            std::make_shared<engine::Material>()};
            colours[0]->color = engine::Color(0.9f, 0.6f, 0.2f, 1);
            colours[1]->color = engine::Color(0.3f, 0.8f, 0.5f, 1);
            for (int x = -10; x <= 10; ++x)
                for (int z = -14; z <= 14; ++z) {
                    auto& cube = rt.CreateEntity("Cube");
                    cube.transform().SetPosition({float(x), 0, float(z)});
                    cube.transform().SetLocalScale(glm::vec3(0.8f));
                    auto& r = cube.AddComponent<engine::Renderer>();
                    r.mesh = "cube";
                    r.SetSharedMaterial(colours[(x + z) & 1]);
                }
            auto& canvas = rt.CreateEntity("Canvas");
            auto& panel = rt.CreateEntity("Panel", &canvas.transform());
            panel.transform().SetPosition({c.centre.x, c.centre.y, 0});
            auto& image = panel.AddComponent<engine::Image>();
            image.size = c.extent;
            image.color = engine::Color(0.2f, 0.3f, 0.6f, 254.0f / 255.0f);
            auto drawnBeneath = f.Picture();
            image.color.a = 1;
            auto covered = f.Picture();

            glm::ivec2 topLeft = f.ToPixel(c.centre + glm::vec2(-c.extent.x, c.extent.y) * 0.5f);
            glm::ivec2 bottomRight = f.ToPixel(c.centre + glm::vec2(c.extent.x, -c.extent.y) * 0.5f);
            int differentBeside = 0, farApartOnThePanel = 0;
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x) {
                    bool beside = x < topLeft.x - 2 || x > bottomRight.x + 2 || y < topLeft.y - 2 || y > bottomRight.y + 2;
                    glm::vec3 a = pixels::At(*drawnBeneath, x, y), b = pixels::At(*covered, x, y);
                    float most = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
                    if (beside && most > 0) ++differentBeside;
                    if (!beside && most > 2.5f / 255) ++farApartOnThePanel;
                }
            EXPECT_EQ(differentBeside, 0);
            EXPECT_EQ(farApartOnThePanel, 0);
        }
}
