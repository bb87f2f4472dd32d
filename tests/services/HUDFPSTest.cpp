/*
 * Steps HUDFPS at fixed frame times and checks the averaged rate, its text and colour, and the
 * window it draws. A recording GUI backend stands in for the screen and also feeds in drags.
 */
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/GuiSystem.h"
#include "engine/ui/RecordingGuiBackend.h"
#include "services/utils/HUDFPS.h"
#include <cmath>
#include <gtest/gtest.h>

using Kestrova::Utils::HUDFPS;

TEST(HUDFPS, AveragesTheFrameRateAndColoursIt) {
    struct Case {
        float step;
        int nbDecimal;
        const char* text;
        engine::Color color;
    };
    // The text is the inverse of the step: 1/20 with two decimals gives "20.00". Rates of 60 and
    // 32 are green, 20 is red and 8 is yellow. A negative number of decimals acts as none, so -3
    // gives "60".
    const Case cases[] = {
        {1.0f / 60, 1, "60.0", engine::Color::Green()}, {1.0f / 32, 0, "32", engine::Color::Green()},
        {1.0f / 20, 2, "20.00", engine::Color::Red()},  {1.0f / 8, 1, "8.0", engine::Color::Yellow()},
        {1.0f / 60, -3, "60", engine::Color::Green()},
    };
    for (const Case& c : cases) {
        engine::testing::Harness h;
        h.step = c.step;
        auto& hud = h.runtime.CreateEntity("Fps").AddComponent<HUDFPS>();
        hud.nbDecimal = c.nbDecimal;
        h.Step(1.3f);
        EXPECT_EQ(hud.sFPS, c.text) << c.step;
        EXPECT_EQ(hud.color, c.color) << c.step;
    }
}

TEST(HUDFPS, APausedGameDoesNotSpoilTheAverage) {
    engine::testing::Harness h;
    auto& hud = h.runtime.CreateEntity("Fps").AddComponent<HUDFPS>();
    h.Step(0.6f);
    engine::Time::SetTimeScale(0);
    h.Step(0.5f);
    engine::Time::SetTimeScale(1);
    h.Step(1.1f);
    // A NaN added once would stay in the running sum, so the paused frames must add none.
    EXPECT_FALSE(std::isnan(hud.accum));
    EXPECT_EQ(hud.sFPS, "60.0");
}

TEST(HUDFPS, DrawsADraggableWindowOnlyWhileRendering) {
    engine::testing::Harness h;
    engine::RecordingGuiBackend gui;
    h.AddSystem<engine::GuiSystem>(gui);
    auto& hud = h.runtime.CreateEntity("Fps").AddComponent<HUDFPS>();
    h.Step(0.6f);
    EXPECT_TRUE(gui.calls().empty());

    hud.render = true;
    h.Frame();
    ASSERT_TRUE(gui.HasLabel(hud.sFPS + " FPS\n"));
    const auto* window = gui.Find(engine::GuiCall::Kind::Window, "");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(*window->rect, (engine::Rect{80, 40, 75, 50}));
    EXPECT_EQ(window->state.color, engine::Color::Green());

    gui.Drag(HUDFPS::windowId, {10, 5});
    h.Frame();
    // A drag shifts the stored rectangle, and it takes effect on the next frame: 80 + 10 = 90 and
    // 40 + 5 = 45.
    EXPECT_EQ(hud.startRect, (engine::Rect{90, 45, 75, 50}));

    hud.allowDrag = false;
    hud.updateColor = false;
    gui.Drag(HUDFPS::windowId, {10, 5});
    h.Frame();
    // The same drag is now ignored, and the window falls back to white although the rate is still
    // green.
    EXPECT_EQ(hud.startRect, (engine::Rect{90, 45, 75, 50}));
    EXPECT_EQ(gui.Find(engine::GuiCall::Kind::Window, "")->state.color, engine::Color::White());
}
