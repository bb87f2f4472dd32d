#include "Pixels.h"
#include "RenderFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "meta/GameKeys.h"
#include <string>
#include <vector>

namespace {

struct Area {
    glm::ivec2 a, b;  // corners in the picture, top-left and bottom-right
};

// A graphic's rectangle in the picture, less `inset` reference pixels on every side.
Area AreaOf(RenderFixture& f, const std::string& path, float inset = 0) {
    engine::Entity* e = f.Find(path);
    EXPECT_TRUE(e) << path;
    if (!e) return {};
    glm::vec2 size = e->GetComponent<engine::Graphic>()->size - glm::vec2(2 * inset);
    glm::vec2 c(e->transform().position());
    return {f.ToPixel(c + glm::vec2(-size.x, size.y) * 0.5f), f.ToPixel(c + glm::vec2(size.x, -size.y) * 0.5f)};
}

// The share of the area whose pixels differ clearly from `colour`.
float ShareUnlike(const engine::Texture2D& t, Area r, glm::vec3 colour) {
    return 1 - pixels::ShareNear(t, r.a, r.b, colour, 0.1f);
}

// The share of pixels that differ clearly between two areas of one size in one picture.
float ShareDifferent(const engine::Texture2D& t, Area p, Area q) {
    int changed = 0, all = 0;
    for (int y = 0; y < p.b.y - p.a.y; ++y)
        for (int x = 0; x < p.b.x - p.a.x; ++x) {
            ++all;
            if (glm::length(pixels::At(t, p.a.x + x, p.a.y + y) - pixels::At(t, q.a.x + x, q.a.y + y)) > 0.15f) ++changed;
        }
    return all ? float(changed) / float(all) : 0;
}

// How much of a panel something else of the interface covers: the picture as it is against one
// with every other element of the canvas hidden.
float ShareCovered(RenderFixture& f, const std::string& panel, Area area) {
    auto as = f.Picture();
    std::vector<engine::Entity*> hidden;
    for (engine::Transform* child : f.Find("Canvas")->transform().children()) {
        engine::Entity& e = child->entity();
        if (panel.rfind("Canvas/" + e.name, 0) == 0 || !e.activeSelf()) continue;
        e.SetActive(false);
        hidden.push_back(&e);
    }
    auto alone = f.Picture();
    for (engine::Entity* e : hidden) e->SetActive(true);
    return pixels::ShareChanged(*as, *alone, area.a, area.b);
}

void Tap(RenderFixture& f, glm::vec2 at) {
    f.harness.input.Press(at);
    f.harness.Frame();
    f.harness.input.Release(at);
    f.harness.Frame();
}
glm::vec2 At(RenderFixture& f, const std::string& path) { return glm::vec2(f.Find(path)->transform().position()); }

}  // namespace

TEST(ProgressionView, OnAFreshInstallTheInstructionsOpenAloneAndTheLevelMenuIsOnTop) {
    RenderFixture f;  // an empty store: a fresh install
    REQUIRE_VIEW(f);
    auto loaded = f.harness.Load("Match");
    ASSERT_TRUE(loaded) << loaded.error();
    f.harness.Step(1.5f);
    const std::string panel = "Canvas/Start Panel";
    ASSERT_TRUE(f.Find(panel + "/Instructions")->activeSelf());
    EXPECT_FALSE(f.Find(panel + "/Level Menu")->activeSelf()) << "both panels opened at once";
    EXPECT_LT(ShareCovered(f, panel, AreaOf(f, panel + "/Instructions")), 0.005f);

    Tap(f, At(f, panel + "/Instructions/Close Button"));
    Tap(f, At(f, panel + "/Tournament Button"));
    ASSERT_TRUE(f.Find(panel + "/Level Menu")->activeSelf());
    f.harness.Frames(5);
    // Nothing of the match (its label, the power bar, the swipe hint) draws over the menu.
    EXPECT_LT(ShareCovered(f, panel, AreaOf(f, panel + "/Level Menu")), 0.005f);
    // The menu's own buttons take the presses over it: its close button closes it.
    Tap(f, At(f, panel + "/Level Menu/Close Button"));
    EXPECT_FALSE(f.Find(panel + "/Level Menu")->activeSelf());
}

TEST(ProgressionView, TheDailyRewardButtonShowsWholeInItsColour) {
    RenderFixture f;
    REQUIRE_VIEW(f);
    engine::PlayerPrefs::SetInt("SHOW INSTRUCTIONS", 999);
    auto loaded = f.harness.Load("Match");
    ASSERT_TRUE(loaded) << loaded.error();
    f.harness.Step(1.5f);
    const std::string reward = "Canvas/Start Panel/Daily Reward";
    Area area = AreaOf(f, reward);
    EXPECT_LT(ShareCovered(f, "Canvas/Start Panel", area), 0.01f) << "something draws over the reward";
    auto picture = f.Picture();
    glm::vec3 teal(0x1F / 255.0f, 0x7A / 255.0f, 0x6F / 255.0f);
    // The button's colour fills it around its caption and progress line.
    EXPECT_GT(pixels::ShareNear(*picture, area.a, area.b, teal, 0.08f), 0.55f);
    EXPECT_GT(ShareUnlike(*picture, AreaOf(f, reward + "/Caption", 4), teal), 0.08f) << "no caption";
}

TEST(ProgressionView, TheBracketShowsEightDifferentPlayersAndNoBlankPlaces) {
    RenderFixture f;
    REQUIRE_VIEW(f);
    auto loaded = f.harness.Load("Dance scene");  // no result handed over: as after a first win
    ASSERT_TRUE(loaded) << loaded.error();
    f.harness.Frames(2);
    Tap(f, {270, 480});
    f.harness.Step(2.5f);  // the reveal is over
    const std::string group = "Canvas/Tournament Info/Tournament Group/";
    ASSERT_TRUE(f.Find("Canvas/Tournament Info")->activeInHierarchy());
    auto picture = f.Picture();
    glm::vec3 backdrop(0x1D / 255.0f, 0x35 / 255.0f, 0x57 / 255.0f);  // the models' cameras' background

    std::vector<Area> slots;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        slots.push_back(AreaOf(f, group + "Slot " + std::to_string(i), 2));
        // A model stands in front of its camera's background.
        float figure = ShareUnlike(*picture, slots.back(), backdrop);
        EXPECT_GT(figure, 0.15f) << "an empty picture";
        EXPECT_LT(figure, 0.95f) << "no picture of a model";
    }
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j)
            EXPECT_GT(ShareDifferent(*picture, slots[size_t(i)], slots[size_t(j)]), 0.04f)
                << "players " << i << " and " << j << " look alike";
    // After a first win the second column holds four players, the final none yet: its places
    // show as empty, not as glaring blanks.
    for (const char* place : {"Second 0", "Second 3"}) {
        SCOPED_TRACE(place);
        EXPECT_GT(ShareUnlike(*picture, AreaOf(f, group + place, 2), backdrop), 0.15f);
    }
    for (const char* place : {"Final 0", "Final 1"}) {
        SCOPED_TRACE(place);
        EXPECT_LT(pixels::ShareNear(*picture, AreaOf(f, group + place, 2).a, AreaOf(f, group + place, 2).b, glm::vec3(1), 0.2f),
                  0.05f);
    }
}

// After a win the bracket (or, after a tournament's third win, the cup) rises as a sheet below
// the podium: the dancers and their podium stay in view above it and nothing of them shows through it.
TEST(ProgressionView, TheBracketAndTheCupSitBelowThePodiumAndTheDancersStayInView) {
    for (int wins : {0, 2}) {
        SCOPED_TRACE(wins == 0 ? "the bracket after a first win" : "the cup after a third win");
        RenderFixture f;
        REQUIRE_VIEW(f);
        engine::PlayerPrefs::SetInt(GameKeys::TournamentMatchNumber, wins);
        auto loaded = f.harness.Load("Dance scene");
        ASSERT_TRUE(loaded) << loaded.error();
        f.harness.Frames(2);
        Tap(f, {270, 480});
        f.harness.Step(2.5f);  // the reveal and the marker's move are over
        ASSERT_TRUE(f.Find("Canvas/Tournament Info")->activeInHierarchy());
        Area sheet = AreaOf(f, "Canvas/Tournament Info");
        EXPECT_GT(sheet.a.y, 0) << "the sheet covers the whole screen";

        auto shown = f.Picture();
        const char* podium[] = {"Player Dancer", "Opponent Dancer", "Stage"};
        for (const char* d : podium) f.Find(d)->SetActive(false);
        auto without = f.Picture();
        for (const char* d : podium) f.Find(d)->SetActive(true);
        EXPECT_LT(pixels::ShareChanged(*shown, *without, sheet.a, sheet.b), 0.005f) << "the dancers show through the sheet";
        EXPECT_GT(pixels::ShareChanged(*shown, *without, {0, 0}, {shown->width(), sheet.a.y}), 0.04f)
            << "the dancers are not in view above the sheet";
    }
}

TEST(ProgressionView, TheShopShowsTheCharacterAndTheArrowBringsTheNext) {
    RenderFixture f;
    REQUIRE_VIEW(f);
    auto loaded = f.harness.Load("Player shop");
    ASSERT_TRUE(loaded) << loaded.error();
    f.harness.Frames(30);
    auto first = f.Picture();
    glm::vec3 backdrop(0x1D / 255.0f, 0x35 / 255.0f, 0x57 / 255.0f);
    // The character stands in the middle, against the sky.
    Area figure{f.ToPixel({170, 820}), f.ToPixel({370, 420})};
    EXPECT_GT(ShareUnlike(*first, figure, backdrop), 0.25f) << "no character in the middle";
    const std::string name = f.Find("Canvas/Name")->GetComponent<engine::Text>()->text;
    EXPECT_FALSE(name.empty());

    Tap(f, At(f, "Canvas/Right Button"));
    f.harness.Step(1.5f);  // the camera has moved along the line
    auto second = f.Picture();
    EXPECT_NE(f.Find("Canvas/Name")->GetComponent<engine::Text>()->text, name);
    EXPECT_GT(ShareUnlike(*second, figure, backdrop), 0.25f) << "no character after the arrow";
    EXPECT_GT(pixels::ShareChanged(*first, *second, figure.a, figure.b), 0.05f) << "the next character looks the same";
}

// A press on the veil of the instructions or of the level menu never reaches the start screen's
// buttons beneath it: beside the instructions' card it closes them, and on the menu it does nothing.
TEST(ProgressionView, APressOnAVeilNeverReachesTheButtonsBeneathIt) {
    for (const char* open : {"Instructions", "Level Menu"}) {
        SCOPED_TRACE(open);
        RenderFixture f;
        REQUIRE_VIEW(f);
        std::vector<std::string> loads;
        f.harness.runtime.SetLoadRequestHook([&](const std::string& name) {
            loads.push_back(name);
            return true;
        });
        engine::PlayerPrefs::SetInt("SHOW INSTRUCTIONS", 999);
        auto loaded = f.harness.Load("Match");
        ASSERT_TRUE(loaded) << loaded.error();
        f.harness.Step(1);
        const std::string panel = "Canvas/Start Panel";
        Tap(f, At(f, panel + (open == std::string("Instructions") ? "/Help Button" : "/Tournament Button")));
        f.harness.Step(0.5f);
        ASSERT_TRUE(f.Find(panel + "/" + open)->activeSelf());
        Tap(f, At(f, panel + "/Shop Button"));
        f.harness.Step(0.5f);
        EXPECT_EQ(loads, std::vector<std::string>{}) << "the shop opened from beneath the veil";
        EXPECT_EQ(f.Find(panel + "/" + open)->activeSelf(), open != std::string("Instructions"));
    }
}
