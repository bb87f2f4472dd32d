#include "Pixels.h"
#include "RenderFixture.h"
#include "engine/core/Time.h"
#include "engine/presentation/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "meta/GameKeys.h"
#include "meta/MatchInfo.h"
#include "render/CanvasDrawer.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// The rules every screen of the game keeps at the reference size, so that a player can read and
// press everything on it:
// - every caption's letters are at least 18 pixels high, with a contrast of at least 4.5 : 1
//   against what lies behind them;
// - no two buttons, panels or captions overlap unless one belongs to the other, except a panel
//   laid across the whole width of the screen on purpose (a veil or a sheet), and such a panel,
//   unless it only dims the screen lightly, is drawn above every button and caption beneath it
//   that is not its own;
// - every button is at least 44 pixels wide and high;
// - no button or caption lies over a figure the screen shows off (the player, the dancers, the
//   character on sale).
// With TENNIS_CANVAS_PICTURES set to a folder, the picture of every screen is written there.
namespace {

constexpr float kMinLetters = 18, kMinContrast = 4.5f, kMinButton = 44;

struct Box {
    glm::vec2 lo{0}, hi{0};  // reference screen, y up
};

float OverlapArea(const Box& a, const Box& b) {
    float w = std::min(a.hi.x, b.hi.x) - std::max(a.lo.x, b.lo.x);
    float h = std::min(a.hi.y, b.hi.y) - std::max(a.lo.y, b.lo.y);
    return w > 0 && h > 0 ? w * h : 0;
}

struct Element {
    engine::Graphic* graphic = nullptr;
    std::string path;
    Box box;  // a caption's box is that of its letters
    float letters = 0;
    float opacity = 1;
    bool button = false, panel = false, overlay = false, caption = false;
};

bool Belongs(const Element& a, const Element& b) {
    return a.graphic->transform().IsChildOf(b.graphic->transform()) || b.graphic->transform().IsChildOf(a.graphic->transform());
}

bool Visible(engine::Graphic& g) {
    if (!g.isActiveAndEnabled() || g.GroupAlpha() * g.color.a <= 0.003f) return false;
    if (auto* t = dynamic_cast<engine::Text*>(&g)) return !t->text.empty();
    if (auto* i = dynamic_cast<engine::Image*>(&g)) return !i->filled || i->fillAmount() > 0;
    if (auto* r = dynamic_cast<engine::RawImage*>(&g)) return r->texture != nullptr;
    return true;
}

Box BoxOf(const engine::Graphic& g, glm::vec2 size) {
    glm::vec3 s = g.transform().lossyScale();
    glm::vec2 half = size * glm::vec2(std::fabs(s.x), std::fabs(s.y)) * 0.5f;
    glm::vec2 c(g.transform().position());
    return {c - half, c + half};
}

// The interface in drawing order, as the player sees it.
std::vector<Element> Elements(RenderFixture& f) {
    std::vector<Element> out;
    auto graphics = f.harness.runtime.FindObjectsOfType<engine::Graphic>();
    for (engine::Graphic* g : graphics) {
        if (!Visible(*g)) continue;
        Element e;
        e.graphic = g;
        e.path = g->entity().Path();
        e.opacity = g->GroupAlpha() * g->color.a;
        e.box = BoxOf(*g, g->size);
        if (auto* t = dynamic_cast<engine::Text*>(g)) {
            float scale = f.view.viewport().scale;
            auto lettering = render::CanvasDrawer::Letter(*t, scale);
            e.caption = true;
            e.letters = lettering.pixels / scale;
            glm::vec2 c(g->transform().position());
            e.box = {c - lettering.extent / scale * 0.5f, c + lettering.extent / scale * 0.5f};
        } else {
            bool holds = false;  // other elements stand on it
            for (engine::Graphic* other : graphics)
                if (other != g && Visible(*other) && other->transform().IsChildOf(g->transform())) holds = true;
            const bool wide = e.box.lo.x <= 0.5f && e.box.hi.x >= float(engine::Screen::width()) - 0.5f;
            auto* b = g->entity().GetComponent<engine::Button>();
            // A veil may carry a button of its own, to take the presses meant for what lies beneath.
            e.overlay = dynamic_cast<engine::Image*>(g) && holds && wide;
            e.button = !e.overlay && b && b->enabled();
            e.panel = e.overlay || (dynamic_cast<engine::Image*>(g) && holds && !e.button);
        }
        out.push_back(e);
    }
    return out;
}

// What sRGB colour means to the eye (the relative luminance of WCAG).
float Luminance(glm::vec3 c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// The pictures a screen is judged by.
struct Pictures {
    std::shared_ptr<engine::Texture2D> shown, noText, plainText, noCanvas, noFigures;
};

template <class T>
std::vector<T*> Below(engine::Entity& root) {
    std::vector<T*> out;
    for (T* c : engine::FindObjectsOfType<T>())
        if (c->transform().IsChildOf(root.transform())) out.push_back(c);
    return out;
}

Pictures Take(RenderFixture& f, const std::vector<std::string>& figures) {
    // Time stands still meanwhile, so the pictures differ only in what each leaves out.
    const float timeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    Pictures p;
    p.shown = f.Picture();
    auto texts = engine::FindObjectsOfType<engine::Text>();
    for (engine::Text* t : texts) t->SetEnabled(false);
    p.noText = f.Picture();
    std::vector<bool> shadows;
    for (engine::Text* t : texts) {
        shadows.push_back(t->shadow);
        t->shadow = false;
        t->SetEnabled(true);
    }
    p.plainText = f.Picture();
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->shadow = shadows[i];
    auto graphics = engine::FindObjectsOfType<engine::Graphic>();
    for (engine::Graphic* g : graphics) g->SetEnabled(false);
    p.noCanvas = f.Picture();
    std::vector<engine::Renderer*> hidden;
    for (const std::string& path : figures) {
        engine::Entity* figure = f.Find(path);
        EXPECT_TRUE(figure) << "no figure " << path;
        if (!figure) continue;
        for (engine::Renderer* r : Below<engine::Renderer>(*figure))
            if (r->enabled()) {
                r->SetEnabled(false);
                hidden.push_back(r);
            }
    }
    p.noFigures = f.Picture();
    for (engine::Renderer* r : hidden) r->SetEnabled(true);
    for (engine::Graphic* g : graphics) g->SetEnabled(true);
    engine::Time::SetTimeScale(timeScale);
    return p;
}

struct Pixel {
    glm::ivec2 a, b;  // a box of the reference screen in the picture: top-left, bottom-right
};
Pixel PixelsOf(RenderFixture& f, const Box& box) {
    glm::ivec2 a = f.ToPixel({box.lo.x, box.hi.y}), b = f.ToPixel({box.hi.x, box.lo.y});
    return {glm::max(a, glm::ivec2(0)), glm::min(b, glm::ivec2(f.view.viewport().width, f.view.viewport().height))};
}

// The contrast of a caption's letters with what lies behind them: the letters' own colour (the
// cores of the strokes, where the caption changes the picture most) against the background at
// its closest to it (a tenth of the background may come closer, a line or a speck).
float CaptionContrast(RenderFixture& f, const Pictures& p, const Element& e) {
    Pixel r = PixelsOf(f, e.box);
    struct Sample {
        float change, letter, behind;
    };
    std::vector<Sample> samples;
    for (int y = r.a.y; y < r.b.y; ++y)
        for (int x = r.a.x; x < r.b.x; ++x) {
            glm::vec3 behind = pixels::At(*p.noText, x, y), with = pixels::At(*p.plainText, x, y);
            samples.push_back({glm::length(with - behind), Luminance(with), Luminance(behind)});
        }
    if (samples.empty()) return 1;
    std::vector<float> behind;
    for (const Sample& s : samples) behind.push_back(s.behind);
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.change > b.change; });
    size_t cores = std::max<size_t>(1, samples.size() / 10);
    if (samples[cores - 1].change < 0.02f) return 1;  // the letters cannot be told from the background
    std::vector<float> letter;
    for (size_t i = 0; i < cores; ++i) letter.push_back(samples[i].letter);
    std::nth_element(letter.begin(), letter.begin() + long(letter.size() / 2), letter.end());
    float lum = letter[letter.size() / 2];
    std::sort(behind.begin(), behind.end());
    float median = behind[behind.size() / 2];
    float closest =
        lum > median ? behind[size_t(float(behind.size() - 1) * 0.9f)] : behind[size_t(float(behind.size() - 1) * 0.1f)];
    return Contrast(lum, closest);
}

// The share of a box that a figure covers: where the picture without the interface changes when
// the figures are hidden.
float FigureShare(RenderFixture& f, const Pictures& p, const Box& box) {
    Pixel r = PixelsOf(f, box);
    return r.b.x > r.a.x && r.b.y > r.a.y ? pixels::ShareChanged(*p.noCanvas, *p.noFigures, r.a, r.b) : 0;
}

void Save(const std::string& screen, const engine::Texture2D& picture) {
    const char* folder = std::getenv("TENNIS_CANVAS_PICTURES");
    if (!folder || !*folder) return;
    std::filesystem::create_directories(folder);
    auto png = picture.EncodeToPNG();
    std::string name = screen;
    std::replace(name.begin(), name.end(), ' ', '-');
    std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

// Every broken rule of the screen shown now, one line each.
std::vector<std::string> Faults(RenderFixture& f, const std::string& screen, const std::vector<std::string>& figures) {
    std::vector<Element> all = Elements(f);
    Pictures p = Take(f, figures);
    Save(screen, *p.shown);
    std::vector<std::string> faults;
    auto fault = [&](const std::string& what) { faults.push_back(what); };
    auto num = [](float v) {
        std::ostringstream s;
        s.precision(3);
        s << v;
        return s.str();
    };
    for (size_t i = 0; i < all.size(); ++i) {
        const Element& e = all[i];
        if (e.button) {
            glm::vec2 size = e.box.hi - e.box.lo;
            if (size.x < kMinButton - 0.01f || size.y < kMinButton - 0.01f)
                fault(e.path + ": a button of " + num(size.x) + " x " + num(size.y) + " px");
        }
        if (!(e.button || e.panel || e.caption)) continue;
        bool covered = false;               // by a veil or sheet laid over it on purpose that hides it
        std::vector<const Element*> above;  // those veils and sheets
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Element& o = all[j];
            if (!(o.button || o.panel || o.caption) || Belongs(e, o) || OverlapArea(e.box, o.box) < 1) continue;
            if (o.overlay) {
                if (o.opacity >= 0.5f) {
                    covered = true;
                    above.push_back(&o);
                }
                continue;
            }
            // What stands on a veil that hides it is no more in its way than the veil.
            if (std::any_of(above.begin(), above.end(),
                            [&](const Element* v) { return o.graphic->transform().IsChildOf(v->graphic->transform()); }))
                continue;
            if (e.overlay) {
                // Over a light dim of the whole screen a caption reads as well as beside it.
                if (e.opacity >= 0.5f) fault(o.path + " is drawn over the panel " + e.path + " it does not belong to");
            } else {
                fault(e.path + " and " + o.path + " overlap");
            }
        }
        if ((e.button || e.caption) && FigureShare(f, p, e.box) > 0.01f) fault(e.path + " lies over a figure");
        if (!e.caption || covered) continue;
        if (e.letters < kMinLetters - 0.01f) fault(e.path + ": letters " + num(e.letters) + " px high");
        if (float c = CaptionContrast(f, p, e); c < kMinContrast)
            fault(e.path + " \"" + static_cast<engine::Text*>(e.graphic)->text + "\": contrast " + num(c) + " : 1");
    }
    return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
    std::string out;
    for (const std::string& s : faults) out += "  " + s + "\n";
    return out;
}

void TapAt(RenderFixture& f, glm::vec2 at) {
    f.harness.input.Press(at);
    f.harness.Frame();
    f.harness.input.Release(at);
    f.harness.Frame();
}
void Tap(RenderFixture& f, const std::string& path) {
    engine::Entity* e = f.Find(path);
    ASSERT_TRUE(e && e->activeInHierarchy()) << "no button " << path;
    TapAt(f, glm::vec2(e->transform().position()));
}

// A serve as a player swipes it: a touch while the bar runs, then sideways.
void Swipe(RenderFixture& f) {
    glm::vec2 from(270, 420);
    f.harness.input.Press(from);
    f.harness.Frame();
    for (int i = 1; i <= 6; ++i) {
        f.harness.input.Move(from + glm::vec2(float(i) * 25, 0));
        f.harness.Frame();
    }
    f.harness.input.Release(from + glm::vec2(150, 0));
    f.harness.Frame();
}

struct Screen {
    const char* name;
    const char* scene;
    std::vector<std::pair<std::string, int>> keys;
    std::function<void(RenderFixture&)> reach;  // from the scene's first frame to the screen
    std::vector<std::string> figures;
    int handOver = -1;  // a match result handed to the scene: 1 won, 0 lost
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

void HandOver(RenderFixture& f, bool won) {
    engine::Entity& carrier = f.harness.runtime.CreateEntity("MatchInfo");
    auto& info = carrier.AddComponent<MatchInfo>();
    info.won = won;
    info.scoreText = won ? "8 - 5" : "3 - 8";
    engine::DontDestroyOnLoad(carrier);
}

// Every screen and panel a player meets, with the figures each shows off.
std::vector<Screen> Screens() {
    const std::pair<std::string, int> seen{"SHOW INSTRUCTIONS", 999};
    std::vector<Screen> screens = {
        {"start", "Match", {seen}, [](RenderFixture& f) { f.harness.Step(1.5f); }, {"Player"}},
        {"start with diamonds",
         "Match",
         {seen, {GameKeys::Diamonds, 75}},
         [](RenderFixture& f) { f.harness.Step(1.5f); },
         {"Player"}},
        {"start, a reward just claimed",
         "Match",
         {seen},
         [](RenderFixture& f) {
             f.harness.Step(1);
             Tap(f, "Canvas/Start Panel/Daily Reward");
             f.harness.Step(0.4f);
         },
         {"Player"}},
        {"start, a swipe too short",
         "Match",
         {seen},
         [](RenderFixture& f) {
             f.harness.Step(1);
             TapAt(f, {270, 420});
             f.harness.Step(0.4f);
         },
         {"Player"}},
        {"bonus start", "Bonus", {seen}, [](RenderFixture& f) { f.harness.Step(1.5f); }, {"Player"}},
        {"instructions", "Match", {}, [](RenderFixture& f) { f.harness.Step(1.5f); }, {}},
        {"level menu",
         "Match",
         {seen},
         [](RenderFixture& f) {
             f.harness.Step(1);
             Tap(f, "Canvas/Start Panel/Tournament Button");
             f.harness.Step(1);
         },
         {}},
        {"a serve praised",
         "Match",
         {seen},
         [](RenderFixture& f) {
             f.harness.Step(1);
             Swipe(f);
             f.harness.Step(0.5f);
         },
         {}},
        {"pause",
         "Match",
         {seen},
         [](RenderFixture& f) {
             f.harness.Step(1);
             Swipe(f);
             f.harness.Step(1);
             Tap(f, "Canvas/Game Panel/Pause Button");
             f.harness.Step(1);
         },
         {}},
        {"results won", "Dance scene", {}, [](RenderFixture& f) { f.harness.Step(1); }, {"Player Dancer", "Opponent Dancer"}, 1},
        {"results lost", "Dance scene", {}, [](RenderFixture& f) { f.harness.Step(1); }, {"Player Dancer", "Opponent Dancer"}, 0},
        {"bracket",
         "Dance scene",
         {},
         [](RenderFixture& f) {
             f.harness.Frames(2);
             TapAt(f, {270, 480});
             f.harness.Step(2.5f);
         },
         {"Player Dancer", "Opponent Dancer"}},
        {"cup",
         "Dance scene",
         {{GameKeys::TournamentMatchNumber, 2}},
         [](RenderFixture& f) {
             f.harness.Frames(2);
             TapAt(f, {270, 480});
             f.harness.Step(2.5f);
         },
         {"Player Dancer", "Opponent Dancer"}},
        {"shop", "Player shop", {}, [](RenderFixture& f) { f.harness.Step(1); }, {"Mannequin 0"}},
        {"shop, a locked character",
         "Player shop",
         {{GameKeys::Player, 5}},
         [](RenderFixture& f) { f.harness.Step(1); },
         {"Mannequin 5"}},
        {"shop, too few diamonds",
         "Player shop",
         {{GameKeys::Player, 5}, {GameKeys::Diamonds, 12}},
         [](RenderFixture& f) {
             f.harness.Step(1);
             Tap(f, "Canvas/Unlock Button");
             f.harness.Step(0.3f);
         },
         {"Mannequin 5"}},
        {"shop, a character just bought",
         "Player shop",
         {{GameKeys::Player, 5}, {GameKeys::Diamonds, 75}},
         [](RenderFixture& f) {
             f.harness.Step(1);
             Tap(f, "Canvas/Unlock Button");
             f.harness.Step(0.5f);
         },
         {"Mannequin 5"}},
    };
    // Every character on sale, each with its own hat and hair under the name.
    static const char* const characters[] = {"shop, character 1", "shop, character 2", "shop, character 3",
                                             "shop, character 4", "shop, character 6", "shop, character 7"};
    for (const char* name : characters) {
        int n = name[std::strlen(name) - 1] - '0';
        screens.push_back({name,
                           "Player shop",
                           {{GameKeys::Player, n}},
                           [](RenderFixture& f) { f.harness.Step(1); },
                           {"Mannequin " + std::to_string(n)}});
    }
    return screens;
}

}  // namespace

class CanvasRules : public testing::TestWithParam<Screen> {};

TEST_P(CanvasRules, TheScreenCanBeReadAndPressed) {
    const Screen& s = GetParam();
    RenderFixture f;
    REQUIRE_VIEW(f);
    for (const auto& [key, value] : s.keys) engine::PlayerPrefs::SetInt(key, value);
    if (s.handOver >= 0) HandOver(f, s.handOver == 1);
    auto loaded = f.harness.Load(s.scene);
    ASSERT_TRUE(loaded) << loaded.error();
    s.reach(f);
    auto faults = Faults(f, s.name, s.figures);
    EXPECT_TRUE(faults.empty()) << "the " << s.name << " screen breaks the rules:\n" << Lines(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, CanvasRules, testing::ValuesIn(Screens()), [](const testing::TestParamInfo<Screen>& i) {
    std::string name;
    for (char c : std::string(i.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});
