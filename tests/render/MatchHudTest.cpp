#include "Pixels.h"
#include "RenderFixture.h"
#include "engine/presentation/AnimationController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Relative luminance of an sRGB colour, as contrast ratios for reading are defined on it.
float Luminance(glm::vec3 c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(float la, float lb) { return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f); }

struct Rect {
    glm::vec2 min, max;
    bool Overlaps(const Rect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
};

Rect RectOf(const engine::Graphic& g) {
    glm::vec3 scale = g.transform().lossyScale();
    glm::vec2 half = g.size * glm::vec2(std::fabs(scale.x), std::fabs(scale.y)) * 0.5f;
    glm::vec2 centre(g.transform().position());
    return {centre - half, centre + half};
}

// The match as it looks once play has begun: the start panel gone, the score and pause shown.
void BeginPlay(RenderFixture& f) {
    f.harness.Frames(2);  // the scene has started, and hidden what waits for the first stroke
    f.Find("Canvas/Game Panel")->SetActive(true);
    f.Find("Canvas/Score Texts")->SetActive(true);
    f.Find("Canvas/Match Label")->SetActive(false);
    f.Find("Canvas/Start Panel")->GetComponent<engine::AnimationController>()->SetTrigger("Hide");
    f.harness.Frames(60);
}

}  // namespace

TEST(MatchHud, TheScoreSaysWhoseEachNumberIsAndReadsAtAGlance) {
    // Three seeds, three colour schemes of the stands behind the score.
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RenderFixture f(540, 960, seed);
        REQUIRE_VIEW(f);
        auto loaded = f.harness.Load("Match");
        ASSERT_TRUE(loaded) << loaded.error();
        BeginPlay(f);
        auto picture = f.Picture();
        ASSERT_TRUE(picture);

        engine::Entity* score = f.Find("Canvas/Score Texts");
        ASSERT_TRUE(score);
        std::vector<engine::Text*> texts = score->GetComponentsInChildren<engine::Text>();
        // A side for each number: more captions than the two numbers, and one of them the player's.
        ASSERT_GE(texts.size(), 4u);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](engine::Text* t) { return t->text == "YOU"; }));

        std::vector<Rect> placed;
        for (engine::Text* t : texts) {
            SCOPED_TRACE(t->entity().Path());
            EXPECT_GE(float(t->fontSize) * t->transform().lossyScale().y, 18.0f) << "too small to read";
            Rect r = RectOf(*t);
            for (const Rect& other : placed) EXPECT_FALSE(r.Overlaps(other)) << "two captions of the score overlap";
            placed.push_back(r);
            // What lies behind the caption is what is not the caption's own colour in its place.
            glm::vec3 ink(t->color.r, t->color.g, t->color.b);
            glm::ivec2 a = f.ToPixel({r.min.x, r.max.y}), b = f.ToPixel({r.max.x, r.min.y});
            std::vector<float> behind;
            for (int y = a.y; y < b.y; ++y)
                for (int x = a.x; x < b.x; ++x) {
                    glm::vec3 c = pixels::At(*picture, x, y);
                    if (glm::length(c - ink) > 0.35f) behind.push_back(Luminance(c));
                }
            ASSERT_FALSE(behind.empty());
            // The brighter part of the background, so a bright patch of the stands counts.
            std::sort(behind.begin(), behind.end());
            float bright = behind[behind.size() * 3 / 4];
            EXPECT_GE(Contrast(Luminance(ink), bright), 4.5f) << "'" << t->text << "' against its background";
        }
        // The pause button is big enough for a thumb and clear of the score.
        engine::Entity* pause = f.Find("Canvas/Game Panel/Pause Button");
        ASSERT_TRUE(pause && pause->GetComponent<engine::Button>());
        Rect p = RectOf(*pause->GetComponent<engine::Graphic>());
        EXPECT_GE(p.max.x - p.min.x, 44.0f);
        EXPECT_GE(p.max.y - p.min.y, 44.0f);
        for (engine::Graphic* g : score->GetComponentsInChildren<engine::Graphic>())
            EXPECT_FALSE(RectOf(*g).Overlaps(p)) << g->entity().Path() << " lies under the pause button";
    }
}
