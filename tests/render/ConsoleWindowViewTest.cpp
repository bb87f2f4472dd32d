#include "Pixels.h"
#include "RenderFixture.h"
#include "SdlEvents.h"
#include "console/ConsoleCommands.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include <SDL.h>
#include <algorithm>
#include <cmath>

using Quill::GMConsole::GMCommandMobileConsole;
using Quill::GMConsole::LogInfoFilter;

namespace {

// The developer console's window over a game whose one button covers the whole screen and
// counts the presses the game's interface gets, all under the window's own pointer.
struct ConsoleScene {
    RenderFixture& f;
    GMCommandMobileConsole* console = nullptr;
    int underneath = 0;
    bool gameSawPress = false;

    explicit ConsoleScene(RenderFixture& fixture) : f(fixture) {
        f.harness.host.SetInput(&f.view.input());
        auto& rt = f.harness.runtime;
        auto& cover = rt.CreateEntity("Game Button");
        cover.transform().SetPosition({270, 480, 0});
        auto& image = cover.AddComponent<engine::Image>();
        image.size = {540, 960};
        image.color = engine::Color(0.3f, 0.5f, 0.4f, 1);
        cover.AddComponent<engine::Button>().AddListener([this] { ++underneath; });
        console = &rt.CreateEntity("GM Console").AddComponent<GMCommandMobileConsole>();
        console->render = true;
        Frames(2);  // drawn once, so the window knows where its console is
    }
    ~ConsoleScene() {
        f.harness.host.SetInput(&f.harness.input);
        f.harness.runtime.Shutdown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            f.harness.Frame();
            gameSawPress |=
                engine::Input::GetMouseButton() || engine::Input::GetMouseButtonUp() || engine::Input::touchCount() > 0;
        }
    }
    // A point of the immediate-mode interface (reference pixels from the top-left) in the window.
    glm::ivec2 GuiPixel(glm::vec2 gui) const {
        render::Viewport v = f.view.viewport();
        float top = v.origin.y - float(engine::Screen::height()) * v.scale;
        return {int(v.origin.x + gui.x * v.scale), int(top + gui.y * v.scale)};
    }
    // The middle of what the last frame drew with this text.
    glm::ivec2 CentreOf(const std::string& text) const {
        std::optional<engine::Rect> r = f.view.gui().WhereIs(text);
        EXPECT_TRUE(r.has_value()) << "no \"" << text << "\" drawn";
        if (!r) return {-1000, -1000};
        return {int(r->x + r->width / 2), int(r->y + r->height / 2)};
    }

    static void Mouse(Uint32 type, glm::ivec2 at) { PushMouse(type, at); }
    void Finger(Uint32 type, glm::ivec2 at) const {
        render::Viewport v = f.view.viewport();
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 1;
        e.tfinger.x = float(at.x) / float(v.width);
        e.tfinger.y = float(at.y) / float(v.height);
        SDL_PushEvent(&e);
    }
    void Click(glm::ivec2 at) {
        Mouse(SDL_MOUSEBUTTONDOWN, at);
        Mouse(SDL_MOUSEBUTTONUP, at);
        Frames(3);
    }
    void Wheel(glm::ivec2 at, int notches) {
        Mouse(SDL_MOUSEMOTION, at);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        SDL_PushEvent(&e);
        Frames(2);
    }
};

// The contrast between the text and the panel of a rectangle of a picture: the panel is its most
// common luminance, the text's colour the farthest from it that a few pixels reach (the cores of
// the strokes; their anti-aliased edges lie between).
float TextContrast(const engine::Texture2D& picture, engine::Rect r) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    std::vector<float> lum;
    for (int y = int(r.y) + 3; y < int(r.y + r.height) - 3; ++y)
        for (int x = int(r.x) + 3; x < int(r.x + r.width) - 3; ++x) {
            glm::vec3 c = pixels::At(picture, x, y);
            lum.push_back(0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b));
        }
    if (lum.size() < 20) return 0;
    std::sort(lum.begin(), lum.end());
    float panel = lum[lum.size() / 2];
    std::vector<float> ratios;
    for (float l : lum) ratios.push_back((std::max(l, panel) + 0.05f) / (std::min(l, panel) + 0.05f));
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() - 3];
}

}  // namespace

TEST(ConsoleWindowView, OpenGMOpensTheFullWindowHoweverItIsPressedAndTheGameNeverSeesThePress) {
    struct Case {
        const char* name;
        void (*press)(ConsoleScene& s, glm::ivec2 at);
    };
    const Case cases[] = {
        {"click", [](ConsoleScene& s, glm::ivec2 at) { s.Click(at); }},
        {"long press",
         [](ConsoleScene& s, glm::ivec2 at) {
             ConsoleScene::Mouse(SDL_MOUSEBUTTONDOWN, at);
             s.Frames(60);
             ConsoleScene::Mouse(SDL_MOUSEBUTTONUP, at);
             s.Frames(3);
         }},
        {"press after hovering",
         [](ConsoleScene& s, glm::ivec2 at) {
             ConsoleScene::Mouse(SDL_MOUSEMOTION, at);
             s.Frames(10);
             ConsoleScene::Mouse(SDL_MOUSEBUTTONDOWN, at);
             s.Frames(1);
             ConsoleScene::Mouse(SDL_MOUSEBUTTONUP, at);
             s.Frames(3);
         }},
        {"drag across the button",
         [](ConsoleScene& s, glm::ivec2 at) {
             ConsoleScene::Mouse(SDL_MOUSEBUTTONDOWN, at - glm::ivec2(15, 0));
             s.Frames(2);
             for (int dx = -10; dx <= 15; dx += 5) {
                 ConsoleScene::Mouse(SDL_MOUSEMOTION, at + glm::ivec2(dx, 0));
                 s.Frames(1);
             }
             ConsoleScene::Mouse(SDL_MOUSEBUTTONUP, at + glm::ivec2(15, 0));
             s.Frames(3);
         }},
        {"tap of a finger",
         [](ConsoleScene& s, glm::ivec2 at) {
             s.Finger(SDL_FINGERDOWN, at);
             s.Frames(2);
             s.Finger(SDL_FINGERUP, at);
             s.Frames(3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderFixture f;
        REQUIRE_VIEW(f);
        ConsoleScene s(f);
        // The small window's button, where the window lays it out.
        engine::Rect small = s.console->startRect;
        glm::ivec2 openGM = s.GuiPixel({small.x + small.width / 2, small.y + small.height - 12});
        c.press(s, openGM);
        EXPECT_TRUE(s.console->IsshowGM()) << "the full window did not open";
        EXPECT_EQ(s.underneath, 0) << "the game's button beneath was pressed";
        EXPECT_FALSE(s.gameSawPress) << "the press reached the game as a touch";
    }
}

TEST(ConsoleWindowView, TheSmallWindowDragsAndAPressBesideItIsTheGames) {
    RenderFixture f;
    REQUIRE_VIEW(f);
    ConsoleScene s(f);
    engine::Rect before = s.console->startRect;
    // By its figure, not its button: the window follows the pointer.
    glm::ivec2 at = s.GuiPixel({before.x + 10, before.y + 8});
    ConsoleScene::Mouse(SDL_MOUSEBUTTONDOWN, at);
    s.Frames(1);
    for (int i = 1; i <= 5; ++i) {
        ConsoleScene::Mouse(SDL_MOUSEMOTION, at + glm::ivec2(8 * i, 12 * i));
        s.Frames(1);
    }
    ConsoleScene::Mouse(SDL_MOUSEBUTTONUP, at + glm::ivec2(40, 60));
    s.Frames(3);
    float scale = f.view.viewport().scale;
    EXPECT_NEAR(s.console->startRect.x - before.x, 40 / scale, 2);
    EXPECT_NEAR(s.console->startRect.y - before.y, 60 / scale, 2);
    EXPECT_FALSE(s.console->IsshowGM());
    EXPECT_EQ(s.underneath, 0);
    EXPECT_FALSE(s.gameSawPress);

    // Where the window was before the drag, the press is the game's again.
    s.Click(at);
    EXPECT_EQ(s.underneath, 1);
}

TEST(ConsoleWindowView, EveryPressOnTheFullWindowIsTheConsolesAndItsButtonsWork) {
    RenderFixture f;
    REQUIRE_VIEW(f);
    ConsoleScene s(f);
    for (int i = 0; i < 45; ++i) {
        engine::Log::Warning("warning " + std::to_string(i));
        engine::Log::Info("info " + std::to_string(i));
    }
    s.console->IsshowGM(true);
    s.Frames(2);

    // Empty parts of the window: the corners, the frame of the top block, the log view.
    for (glm::vec2 gui : {glm::vec2(4, 4), glm::vec2(536, 956), glm::vec2(25, 30), glm::vec2(270, 500)}) s.Click(s.GuiPixel(gui));
    EXPECT_TRUE(s.console->IsshowGM());

    // The filter button opens the list; a filter chosen there shows its entries.
    s.Click(s.CentreOf("VERBOSE"));
    ASSERT_TRUE(s.console->isShowLogOption);
    s.Click(s.CentreOf("Warning"));
    EXPECT_EQ(s.console->logInfo, LogInfoFilter::WARNING);
    EXPECT_FALSE(s.console->isShowLogOption);
    s.Frames(1);
    EXPECT_TRUE(f.view.gui().WhereIs("warning 44\n\n" + std::string(25, '-')).has_value()) << "the newest entry is not shown";

    // The wheel scrolls the log view down to its page buttons, and "Next Page" keeps the offset.
    glm::ivec2 view = s.GuiPixel({270, 500});
    for (int i = 0; i < 40 && s.console->scrollPosition.y < 1e4f; ++i) {
        std::optional<engine::Rect> next = f.view.gui().WhereIs("Next Page");
        if (next && next->y + next->height < float(s.GuiPixel({0, 960 - 80}).y)) break;
        s.Wheel(view, -5);
    }
    EXPECT_GT(s.console->scrollPosition.y, 0) << "the wheel did not scroll the log";
    glm::vec2 scrolled = s.console->scrollPosition;
    s.Click(s.CentreOf("Next Page"));
    EXPECT_EQ(s.console->indexPage, 1);
    EXPECT_EQ(s.console->scrollPosition, scrolled);

    // Another filter goes back to the first page and the top of the view.
    s.Click(s.CentreOf("WARNING"));
    s.Click(s.CentreOf("Info"));
    EXPECT_EQ(s.console->logInfo, LogInfoFilter::INFO);
    EXPECT_EQ(s.console->indexPage, 0);
    s.Frames(2);
    EXPECT_EQ(s.console->scrollPosition, glm::vec2(0));

    // The scroll bar at the view's right edge drags it down.
    glm::vec2 bar(20 + 500 - 6, 140);
    auto logView = f.Picture();
    glm::vec3 grab = pixels::Median(*logView, s.GuiPixel(bar), 2),
              panel = pixels::Median(*logView, s.GuiPixel(bar - glm::vec2(40, 0)), 2);
    EXPECT_GT(glm::length(grab - panel), 0.15f) << "no scroll bar to be seen";
    ConsoleScene::Mouse(SDL_MOUSEBUTTONDOWN, s.GuiPixel(bar));
    s.Frames(1);
    for (int i = 1; i <= 4; ++i) {
        ConsoleScene::Mouse(SDL_MOUSEMOTION, s.GuiPixel(bar + glm::vec2(0, 40 * i)));
        s.Frames(1);
    }
    ConsoleScene::Mouse(SDL_MOUSEBUTTONUP, s.GuiPixel(bar + glm::vec2(0, 160)));
    s.Frames(2);
    EXPECT_GT(s.console->scrollPosition.y, 50) << "the scroll bar did not scroll the log";

    // The toggle, then the command line's button runs the line, then "Close GM".
    s.Click(s.CentreOf("Show Logs Full  "));
    EXPECT_TRUE(s.console->isShowLogFull);
    s.Click(s.CentreOf("Excecute Command"));
    EXPECT_TRUE(f.harness.LogContains("Execute:help"));
    s.Click(s.CentreOf("Close GM"));
    EXPECT_FALSE(s.console->IsshowGM());

    EXPECT_EQ(s.underneath, 0) << "a press on the console reached the game's button";
    EXPECT_FALSE(s.gameSawPress) << "a press on the console reached the game as a touch";
}

TEST(ConsoleWindowView, ItsTextsStandOutFromTheirPanelsInEveryTint) {
    RenderFixture f;
    REQUIRE_VIEW(f);
    ConsoleScene s(f);
    s.console->frequency = 1e9f;  // the figure and its tint stay as set here
    s.console->sFPS = "60.0";
    for (engine::Color tint : {engine::Color::Green(), engine::Color::Yellow(), engine::Color::Red(), engine::Color::White()}) {
        s.console->color = tint;
        s.Frames(1);
        auto picture = f.Picture();
        for (const char* text : {" 60.0 FPS\n", "Open GM"}) {
            std::optional<engine::Rect> r = f.view.gui().WhereIs(text);
            ASSERT_TRUE(r.has_value()) << text;
            EXPECT_GE(TextContrast(*picture, *r), 4.5f) << text << " in " << tint.r << "," << tint.g << "," << tint.b;
        }
    }

    engine::Log::Error("an error");
    engine::Log::Warning("a warning");
    engine::Log::Exception("an exception");
    s.console->IsshowGM(true);
    s.Frames(2);
    auto picture = f.Picture();
    for (const char* text : {"Show Log Type", "VERBOSE", "Excecute Command", "Clear Logs", "Close GM", "help"}) {
        std::optional<engine::Rect> r = f.view.gui().WhereIs(text);
        ASSERT_TRUE(r.has_value()) << text;
        EXPECT_GE(TextContrast(*picture, *r), 4.5f) << text;
    }
    for (LogInfoFilter filter : {LogInfoFilter::ERROR, LogInfoFilter::WARNING, LogInfoFilter::EXCEPTION}) {
        s.console->OnLogFilterChange(filter);
        s.Frames(2);
        auto shown = f.Picture();
        const std::string& entry = s.console->dicLogs[filter].back().logString;
        std::optional<engine::Rect> r = f.view.gui().WhereIs(entry + "\n\n" + std::string(25, '-'));
        ASSERT_TRUE(r.has_value()) << entry;
        EXPECT_GE(TextContrast(*shown, *r), 4.5f) << entry;
    }
}
