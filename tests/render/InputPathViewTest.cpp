#include "Pixels.h"
#include "RenderFixture.h"
#include "SdlEvents.h"
#include "engine/presentation/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include <SDL.h>

namespace {

// A white button on a black game under the window's own pointer, in a window twice the
// reference size, with a count of what the game hears of the pointer.
struct FaintButton {
    RenderFixture f{1080, 1920};
    int clicks = 0;
    bool gameSawPress = false;

    explicit FaintButton(float alpha) {
        if (!f.ok()) return;
        f.harness.host.SetInput(&f.view.input());
        auto& rt = f.harness.runtime;
        auto& cam = rt.CreateEntity("Main Camera");
        cam.tag = "MainCamera";
        cam.AddComponent<engine::Camera>().backgroundColor = engine::Color(0, 0, 0, 1);
        auto& button = rt.CreateEntity("Button");
        button.transform().SetPosition({200, 200, 0});
        auto& image = button.AddComponent<engine::Image>();
        image.size = {120, 80};
        image.color = engine::Color(1, 1, 1, alpha);
        button.AddComponent<engine::Button>().AddListener([this] { ++clicks; });
    }
    ~FaintButton() { f.harness.host.SetInput(&f.harness.input); }
    void Click(glm::vec2 screen) {
        PushClick(f.ToPixel(screen));
        for (int i = 0; i < 3; ++i) {
            f.harness.Frame();
            gameSawPress |= engine::Input::GetMouseButton() || engine::Input::GetMouseButtonUp();
        }
    }
};

}  // namespace

// What shows on the screen takes the press, and only that: however faint a button is drawn,
// a click on it is the button's; a button too faint to be drawn lets the click through.
TEST(InputPathView, AButtonTakesTheWindowsClickExactlyWhenItIsDrawn) {
    struct Case {
        float alpha;
        bool drawn;
    };
    for (Case c : {Case{1, true}, Case{0.005f, true}, Case{0.002f, false}}) {
        SCOPED_TRACE("alpha " + std::to_string(c.alpha));
        FaintButton s(c.alpha);
        REQUIRE_VIEW(s.f);
        auto picture = s.f.Picture();
        glm::vec3 on = pixels::At(*picture, s.f.ToPixel({200, 200}).x, s.f.ToPixel({200, 200}).y);
        glm::vec3 beside = pixels::At(*picture, s.f.ToPixel({400, 200}).x, s.f.ToPixel({400, 200}).y);
        EXPECT_EQ(beside, glm::vec3(0));
        EXPECT_EQ(on.r > 0, c.drawn) << "the button's pixel is " << on.r;

        s.Click({400, 200});
        EXPECT_EQ(s.clicks, 0);
        EXPECT_TRUE(s.gameSawPress) << "a click beside the button did not reach the game";
        s.gameSawPress = false;
        s.Click({230, 180});
        EXPECT_EQ(s.clicks, c.drawn ? 1 : 0);
        EXPECT_EQ(s.gameSawPress, !c.drawn);
    }
}
