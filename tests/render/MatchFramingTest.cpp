#include "RenderFixture.h"
#include "app/TypeRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/presentation/Camera.h"
#include "engine/presentation/Renderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Ball.h"
#include "game/FingerTrail.h"
#include "game/GameManager.h"
#include "game/Player.h"
#include "render/MeshData.h"
#include "render/RenderSystem.h"
#include "sim/PointerBot.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// A rectangle of window pixels, y down.
struct Box {
    glm::vec2 min{1e9f}, max{-1e9f};
    bool behind = false;  // some of it lies behind the camera, so nowhere in the picture
    void Add(glm::vec2 p) { min = glm::min(min, p), max = glm::max(max, p); }
    bool Inside(const Box& o) const {
        return !behind && min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y;
    }
    bool Touches(const Box& o) const { return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y; }
    std::string Text() const {
        char s[96];
        std::snprintf(s, sizeof s, "(%.0f, %.0f)-(%.0f, %.0f)", min.x, min.y, max.x, max.y);
        return behind ? "behind the camera" : s;
    }
};

// The box round a mesh in its own space, from its model file or the built-in shape.
std::pair<glm::vec3, glm::vec3> MeshBounds(const std::string& mesh) {
    static std::map<std::string, std::pair<glm::vec3, glm::vec3>> known;
    if (auto it = known.find(mesh); it != known.end()) return it->second;
    render::MeshData data;
    std::string error;
    if (!render::MeshData::BuiltIn(mesh, data)) {
        EXPECT_TRUE(render::MeshData::FromGlb(std::string(TENNIS_ASSET_DIR) + "/models/" + mesh + ".glb", data, error))
            << mesh << ": " << error;
    }
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const render::Vertex& v : data.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    if (data.vertices.empty()) lo = hi = glm::vec3(0);
    return known[mesh] = {lo, hi};
}

// Where the meshes of an entity and its children fall in the window, as they stand this frame
// (a raised racket, a hat): the corners of each mesh's box, projected.
Box Projected(const render::Viewport& view, const engine::Camera& camera, engine::Entity& root) {
    Box box;
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>()) {
        if (!r->enabled() || r->mesh.empty()) continue;
        auto [lo, hi] = MeshBounds(r->mesh);
        glm::mat4 model = r->transform().localToWorld();
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
            glm::vec3 s = camera.WorldToScreenPoint(glm::vec3(model * glm::vec4(local, 1)));
            if (s.z <= camera.nearClipPlane) box.behind = true;
            box.Add(view.ToWindow({s.x, s.y}));
        }
    }
    return box;
}

// The far baseline in the window: the far edge of the lines painted on the court (the
// court's second material slot), from one sideline to the other.
Box FarBaseline(const render::Viewport& view, const engine::Camera& camera, engine::Entity& surface) {
    Box box;
    auto* court = surface.GetComponent<engine::Renderer>();
    render::MeshData data;
    std::string error;
    if (!court || !render::MeshData::FromGlb(std::string(TENNIS_ASSET_DIR) + "/models/" + court->mesh + ".glb", data, error) ||
        data.submeshes.size() < 2) {
        ADD_FAILURE() << "the court's lines cannot be read: " << error;
        box.behind = true;
        return box;
    }
    const auto& lines = data.submeshes[1];
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (uint32_t i = lines.first; i < lines.first + lines.count; ++i) {
        glm::vec3 v = data.vertices[data.indices[i]].position;
        lo = glm::min(lo, v), hi = glm::max(hi, v);
    }
    glm::mat4 model = surface.transform().localToWorld();
    // The opponent's end lies toward negative z.
    for (float x : {lo.x, hi.x}) {
        glm::vec3 s = camera.WorldToScreenPoint(glm::vec3(model * glm::vec4(x, hi.y, lo.z, 1)));
        if (s.z <= camera.nearClipPlane) box.behind = true;
        box.Add(view.ToWindow({s.x, s.y}));
    }
    return box;
}

struct Hud {
    std::string name;
    Box box;
};

// The interface as it is drawn this frame (by the view's own rule for what shows), each
// element as its whole rectangle: the finger's trail is left out, since it marks the finger
// itself, and so is a veil laid over the whole frame on purpose.
std::vector<Hud> DrawnInterface(const render::Viewport& view, const Box& frame) {
    std::vector<Hud> out;
    for (engine::Graphic* g : engine::FindObjectsOfType<engine::Graphic>()) {
        if (!g->enabled() || g->GroupAlpha() * g->color.a <= 0.003f) continue;
        if (auto* text = dynamic_cast<engine::Text*>(g); text && text->text.empty()) continue;
        if (auto* image = dynamic_cast<engine::Image*>(g); image && image->filled && image->fillAmount() <= 0) continue;
        if (g->entity().GetComponentInParent<FingerTrail>()) continue;
        glm::vec3 scale = g->transform().lossyScale();
        glm::vec2 half = g->size * glm::vec2(std::fabs(scale.x), std::fabs(scale.y)) * 0.5f;
        glm::vec2 centre(g->transform().position());
        Box box;
        box.Add(view.ToWindow(centre - half));
        box.Add(view.ToWindow(centre + half));
        if (frame.Inside(box)) continue;
        out.push_back({g->entity().Path(), box});
    }
    return out;
}

// The bot's match in a window of the given size. The window is opened for its letterbox but
// never drawn into: where a thing falls in the picture is the camera's projection and the
// frame's place in the window, and drawing every frame would only slow the test down.
struct WatchedMatch {
    engine::testing::Harness harness;
    render::RenderSystem view;
    PointerBot bot;
    std::string error;
    bool ended = false;  // the match asked for the results scene

    WatchedMatch(int width, int height, uint64_t seed) : harness(seed), bot(seed, 1.0, harness.step) {
        if (!OpenOffscreenView(view, width, height, error)) return;
        harness.AddSystem<engine::PhysicsWorld>();
        harness.host.SetInput(&bot);
        harness.runtime.SetLoadRequestHook([this](const std::string&) { return ended = true; });
    }
    ~WatchedMatch() { harness.host.Shutdown(); }
};

struct Watched {
    std::string noView;  // why no window could be opened here
    int points = 0, looks = 0, playerServe = 0, opponentServe = 0, rally = 0;
    int faults = 0;
    std::string firstFaults;
};

// Plays a whole match (or bonus game) with the bot and looks, every few frames of a serve or a
// rally, at where the two figures, the ball and the far baseline are drawn.
Watched PlayAndWatch(const std::string& scene, int width, int height, uint64_t seed) {
    Watched run;
    WatchedMatch f(width, height, seed);
    if (!f.error.empty()) {
        run.noView = f.error;
        return run;
    }
    auto loaded = f.harness.Load(scene);
    EXPECT_TRUE(loaded) << loaded.error();
    engine::Ref<GameManager> director(engine::FindObjectOfType<GameManager>());
    engine::Entity* player = f.harness.runtime.FindEntity("Player/Character");
    engine::Entity* opponent = f.harness.runtime.FindEntity("Opponent/Character");
    engine::Entity* startPanel = f.harness.runtime.FindEntity("Canvas/Start Panel");
    engine::Entity* surface = f.harness.runtime.FindEntity("Court/Surface");
    EXPECT_TRUE(director && player && opponent && startPanel && surface);
    if (!loaded || !director || !player || !opponent || !startPanel || !surface) return run;
    auto* startGraphic = startPanel->GetComponent<engine::Graphic>();

    const render::Viewport view = f.view.viewport();
    Box frame;
    frame.Add(view.ToWindow({0, 0}));
    frame.Add(view.ToWindow({float(engine::Screen::width()), float(engine::Screen::height())}));
    for (int i = 0; i < 60 * 600 && !f.ended; ++i) {
        f.harness.Frame();
        if (i % 3) continue;
        // The start screen is a screen of its own, and the camera's first tilt from its opening
        // view down onto the court is part of its leaving. After a point the camera looks at
        // the score.
        if (startPanel->activeInHierarchy() && startGraphic && startGraphic->GroupAlpha() > 0.003f) continue;
        engine::Camera* camera = engine::Camera::main();
        if (!camera || camera->transform().localEulerAngles().x < 37) continue;
        if (director->resetting) continue;

        Ball* ball = director->ballScript.Get();
        bool live = ball && !ball->inactive;
        bool serving = director->player && director->player->showBar;
        const char* phase = serving ? "the player's serve" : live ? "a rally" : "the opponent's serve";
        ++(serving ? run.playerServe : live ? run.rally : run.opponentServe);
        std::vector<std::pair<const char*, Box>> things = {{"the player", Projected(view, *camera, *player)},
                                                           {"the opponent", Projected(view, *camera, *opponent)}};
        if (live) things.push_back({"the ball", Projected(view, *camera, ball->entity())});
        things.push_back({"the far baseline", FarBaseline(view, *camera, *surface)});
        std::vector<Hud> hud = DrawnInterface(view, frame);
        for (auto& [what, box] : things) {
            ++run.looks;
            std::string fault;
            if (!box.Inside(frame)) fault = "leaves the picture " + frame.Text();
            for (const Hud& h : hud)
                if (fault.empty() && box.Touches(h.box)) fault = "touches " + h.name + " at " + h.box.Text();
            if (fault.empty()) continue;
            if (++run.faults > 6) continue;
            char when[48];
            std::snprintf(when, sizeof when, "  %.2f s, ", engine::Time::time());
            run.firstFaults += when + std::string(phase) + ": " + what + " at " + box.Text() + " " + fault + "\n";
        }
    }
    EXPECT_TRUE(f.ended) << "the game did not end";
    run.points = director ? director->playerPoints + director->opponentPoints : 0;
    return run;
}

}  // namespace

TEST(MatchFraming, BothFiguresTheBallAndTheFarBaselineStayInThePictureAndClearOfTheInterface) {
    // The game's own shape, a wide window (bars beside the frame) and a tall one (bars above
    // and below), each with a match of its own; and the bonus game, which shares the camera.
    struct Case {
        const char* scene;
        glm::ivec2 size;
        uint64_t seed;
        int points;  // at least, for the game to have been judged; a bonus game's one serve
                     // is made from the start screen, so it has rallies only
    };
    const Case cases[] = {
        {"Match", {540, 960}, 1, 8},
        {"Match", {1000, 700}, 2, 8},
        {"Match", {500, 1100}, 3, 8},
        {"Bonus", {540, 960}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " seed " + std::to_string(c.seed) + " at " + std::to_string(c.size.x) + "x" +
                     std::to_string(c.size.y));
        Watched run = PlayAndWatch(c.scene, c.size.x, c.size.y, c.seed);
        if (!run.noView.empty()) GTEST_SKIP() << "no offscreen window here: " << run.noView;
        EXPECT_GE(run.points, c.points) << "the match was too short to judge";
        if (c.points > 0) {
            EXPECT_GT(run.playerServe, 0);
            EXPECT_GT(run.opponentServe, 0);
        }
        EXPECT_GT(run.rally, 0);
        EXPECT_EQ(run.faults, 0) << run.faults << " of " << run.looks << " looks found a fault; the first:\n" << run.firstFaults;
    }
}
