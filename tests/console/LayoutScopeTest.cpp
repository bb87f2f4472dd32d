/*
 * Checks that layout scopes issue their begin call when constructed and the matching end call when
 * destroyed, and that setting scopes restore the value they replaced. The first test records the
 * calls through a backend installed for its duration; the second reads the static GUI state
 * directly.
 */
#include "console/layout/AreaScope.h"
#include "console/layout/CenteredScope.h"
#include "console/layout/ColorScope.h"
#include "console/layout/EnabledScope.h"
#include "console/layout/HorizontalScope.h"
#include "console/layout/ScrollViewScope.h"
#include "console/layout/VerticalScope.h"
#include "engine/ui/RecordingGuiBackend.h"
#include <gtest/gtest.h>

using namespace Quill::GMConsole;
using K = engine::GuiCall::Kind;

TEST(LayoutScopes, EachBeginsOnceAndEndsOnceInNestingOrder) {
    engine::RecordingGuiBackend gui;
    engine::Gui::SetBackend(&gui);
    // Given before the frame begins, so that the scroll view created inside it can pick the offset
    // up.
    gui.Scroll({0, 30});
    gui.BeginFrame();
    glm::vec2 offset{0, 0};
    {
        // Locals are destroyed in reverse order of construction, which is what closes the area
        // before the vertical group.
        VerticalScope v;
        AreaScope a(engine::Rect{1, 2, 3, 4});
        {
            ScrollViewScope s(offset);
            EXPECT_EQ(offset, glm::vec2(0, 30));  // written back at once
            HorizontalScope row;
            CenteredScope centre;
            engine::Gui::Label("x");
        }
        engine::Gui::Label("y");
    }
    gui.EndFrame();
    engine::Gui::SetBackend(nullptr);
    std::vector<K> kinds;
    for (auto& c : gui.calls()) kinds.push_back(c.kind);
    // The centred scope is a horizontal group with a flexible space on either side of its content,
    // hence the second BeginHorizontal.
    EXPECT_EQ(kinds, (std::vector<K>{K::BeginVertical, K::BeginArea, K::BeginScrollView, K::BeginHorizontal, K::BeginHorizontal,
                                     K::FlexibleSpace, K::Label, K::FlexibleSpace, K::EndHorizontal, K::EndHorizontal,
                                     K::EndScrollView, K::Label, K::EndArea, K::EndVertical}));
}

TEST(LayoutScopes, SettingsComeBackAsTheyWere) {
    engine::Gui::color = engine::Color::Green();
    engine::Gui::enabled = true;
    {
        ColorScope red(engine::Color::Red());
        EnabledScope off(false);
        EXPECT_EQ(engine::Gui::color, engine::Color::Red());
        EXPECT_FALSE(engine::Gui::enabled);
        {
            // Nested on purpose: leaving the inner scope must bring back false, the value it
            // found, not a fixed default.
            EnabledScope on(true);
            EXPECT_TRUE(engine::Gui::enabled);
        }
        EXPECT_FALSE(engine::Gui::enabled);
    }
    EXPECT_EQ(engine::Gui::color, engine::Color::Green());
    EXPECT_TRUE(engine::Gui::enabled);
    // The colour is static, so white is put back for later tests.
    engine::Gui::color = engine::Color::White();
}
