/*
 * Runs a small console window through the immediate-mode Gui with a backend that records calls in
 * place of drawing them. Each test step queues input on the backend, runs a frame and then reads
 * the recorded calls and the Console's own fields. Input therefore acts in the frame after it was
 * queued, and what OnGui changes in its state may show only one frame later. The last test calls
 * Gui with no backend set and expects its inputs back.
 */
#include "engine/testing/Harness.h"
#include "engine/ui/Gui.h"
#include "engine/ui/GuiSystem.h"
#include "engine/ui/RecordingGuiBackend.h"
#include <gtest/gtest.h>

using namespace engine;
using K = GuiCall::Kind;

namespace {
// A console-like window: a small draggable window that opens into a big one.
struct Console : Behaviour {
    Rect small{80, 40, 75, 50};
    bool open = false, locked = false;
    std::string command = "help";
    glm::vec2 scroll{0};
    int executed = 0;
    void OnGui() override {
        if (!open) {
            Gui::color = Color::Green();
            // The rectangle has to be stored back: a drag arrives only as the returned value, and
            // the next frame draws from small.
            small = Gui::Window(
                0, small,
                [this](int) {
                    Gui::Label(Rect{0, 0, small.width, small.height}, " 60.0 FPS");
                    if (Gui::Button(Rect{2, small.height - 22, small.width - 4, 20}, "Open GM")) open = true;
                    Gui::DragWindow();
                },
                "");
            // Returns even if the button was just pressed, so the big window first appears in the
            // following frame.
            return;
        }
        Gui::Window(
            0, Rect{0, 0, 1280, 720},
            [this](int) {
                Gui::BeginVertical();
                command = Gui::TextArea(command);
                Gui::enabled = !locked;
                if (Gui::Button("Excecute Command")) ++executed;
                // Gui::enabled applies to whatever is drawn after it, so without this line a
                // locked console would also disable "Close GM".
                Gui::enabled = true;
                scroll = Gui::BeginScrollView(scroll);
                Gui::Label("entry");
                Gui::EndScrollView();
                Gui::BeginHorizontal();
                if (Gui::Button("Close GM")) open = false;
                Gui::EndHorizontal();
                Gui::EndVertical();
            },
            "GM Command Tool");
    }
};
}  // namespace

TEST(Gui, RecordsEachFrameAndPressesButtonsByCaption) {
    engine::testing::Harness h;
    RecordingGuiBackend gui;
    h.AddSystem<GuiSystem>(gui);
    auto& console = h.runtime.CreateEntity("Console").AddComponent<Console>();

    h.Frame();
    EXPECT_EQ(gui.framesDrawn(), 1);
    ASSERT_TRUE(gui.HasButton("Open GM"));
    EXPECT_TRUE(gui.HasLabel(" 60.0 FPS"));
    const GuiCall* window = gui.Find(K::Window, "");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->state.color, Color::Green());
    EXPECT_EQ(gui.Find(K::Button, "Open GM")->windowId, 0);
    // Worked out from the 75 by 50 window: y is 50 - 22 = 28 and the width is 75 - 4 = 71.
    EXPECT_EQ(*gui.Find(K::Button, "Open GM")->rect, (Rect{2, 28, 71, 20}));

    // Dragging moves the window by the returned rectangle.
    gui.Drag(0, {10, -5});
    h.Frame();
    EXPECT_EQ(console.small, (Rect{90, 35, 75, 50}));

    gui.PressButton("Open GM");
    // This frame still draws the small window and only sets open; the second Frame call is needed
    // before the big window can be found.
    h.Frame();
    EXPECT_TRUE(console.open);
    h.Frame();
    ASSERT_NE(gui.Find(K::Window, "GM Command Tool"), nullptr);
    EXPECT_EQ(gui.Find(K::Window, "GM Command Tool")->state.color, Color::White());  // reset every frame
    EXPECT_EQ(gui.Texts(K::TextArea), std::vector<std::string>{"help"});

    // Typing, scrolling and a press in one frame.
    gui.TypeText("quality 3");
    gui.Scroll({0, 120});
    gui.PressButton("Excecute Command");
    h.Frame();
    EXPECT_EQ(console.command, "quality 3");
    EXPECT_EQ(console.scroll, glm::vec2(0, 120));
    EXPECT_EQ(console.executed, 1);
    // The recorded offset already includes this frame's scrolling, the same value that
    // BeginScrollView returned to the console.
    EXPECT_EQ(gui.Find(K::BeginScrollView, "")->offset, glm::vec2(0, 120));
    EXPECT_EQ(gui.Find(K::TextArea, "quality 3")->text, "quality 3");

    // A disabled button is drawn but not pressed; a press that meets no button is dropped.
    console.locked = true;
    gui.PressButton("Excecute Command");
    gui.PressButton("No such button");
    h.Frame();
    EXPECT_EQ(console.executed, 1);
    EXPECT_FALSE(gui.Find(K::Button, "Excecute Command")->state.enabled);
    // Both presses count as missed, the one on the disabled button as well as the one whose
    // caption matches nothing.
    EXPECT_EQ(gui.missedPresses(), 2);
    h.Frame();
    EXPECT_EQ(gui.missedPresses(), 2);  // presses last one frame

    // Groups close in the order they opened.
    std::vector<K> kinds;
    // calls() holds the latest frame only, so the list contains one set of groups: the row opens
    // inside the column and closes before it.
    for (auto& c : gui.calls())
        if (c.kind == K::BeginVertical || c.kind == K::EndVertical || c.kind == K::BeginHorizontal || c.kind == K::EndHorizontal)
            kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::BeginVertical, K::BeginHorizontal, K::EndHorizontal, K::EndVertical}));

    // The console is still locked here, so this press works only because OnGui turned Gui::enabled
    // back on before drawing the button.
    gui.PressButton("Close GM");
    h.Frame();
    EXPECT_FALSE(console.open);

    // A disabled behaviour draws nothing.
    console.SetEnabled(false);
    h.Frame();
    EXPECT_TRUE(gui.calls().empty());
}

TEST(Gui, OutsideADrawingPassCallsDoNothing) {
    EXPECT_EQ(Gui::backend(), nullptr);
    EXPECT_FALSE(Gui::Button("Open GM"));
    EXPECT_EQ(Gui::TextArea("keep"), "keep");
    EXPECT_EQ(Gui::BeginScrollView(glm::vec2(3, 4)), glm::vec2(3, 4));
    Rect r{1, 2, 3, 4};
    // Without a backend the window hands its rectangle back unchanged and must not run the
    // contents function, which would fail the test.
    EXPECT_EQ(Gui::Window(
                  0, r, [](int) { FAIL() << "contents drawn without a backend"; }, "x"),
              r);
}
