/*
 * Exercises the UI components on a bare engine harness: the clamp on an image's fill amount, what
 * a button click runs and when it is refused, the warnings a scene load gives for methods nobody
 * binds, and how group alpha combines down the hierarchy. Two small behaviours bind a method of
 * the same name and keep their own tallies, so the button tests can tell which of them a call
 * reached. Both go into the type registry before a test refers to them by type name.
 */
#include "engine/core/JsonFieldReader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "../TestScenes.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

TEST(Image, FillAmountStaysWithinZeroAndOne) {
    engine::testing::Harness h;
    auto& bar = h.runtime.CreateEntity("Bar").AddComponent<Image>();
    struct Case {
        float set, expected;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0}, {1.0001f, 1}, {7, 1}, {NAN, 0}, {INFINITY, 1}, {-INFINITY, 0}};
    for (auto c : cases) {
        bar.SetFillAmount(c.set);
        // An exact comparison will do, since 0, 0.25 and 1 are exact floats. NaN equals nothing,
        // so a fill amount left at NaN would fail here; it has to become 0.
        EXPECT_EQ(bar.fillAmount(), c.expected) << c.set;
    }
    auto data = nlohmann::json::parse(R"({"fillAmount": 3.5, "filled": true})");
    JsonFieldReader reader(data, true);
    // Values read from data must be clamped as well as those passed to the setter: 3.5 comes out
    // as 1.
    bar.Fields(reader);
    EXPECT_EQ(bar.fillAmount(), 1);
    EXPECT_TRUE(bar.filled);
}

namespace {
struct Menu : Behaviour {
    std::vector<std::string> calls;
    void Fields(FieldVisitor& f) override {
        f.Type("TestMenu");
        f.Method("Select", [this] { calls.emplace_back("Select"); });
        f.Method("Unlock", [this] { calls.emplace_back("Unlock"); });
    }
};
// Binds Select as Menu does, but not Unlock, so a call without a type can be settled by component
// order in one case and by who binds the method in the other.
struct Other : Behaviour {
    int selects = 0;
    void Fields(FieldVisitor& f) override {
        f.Type("TestOther");
        f.Method("Select", [this] { ++selects; });
    }
};
}  // namespace

TEST(Button, ClickRunsItsActionsThenItsListeners) {
    TypeRegistry::Instance().Add<Menu>();
    TypeRegistry::Instance().Add<Other>();
    engine::testing::Harness h;
    auto& target = h.runtime.CreateEntity("Shop");
    // Added before Menu, which makes it the first to be asked for an untyped Select.
    auto& other = target.AddComponent<Other>();
    auto& menu = target.AddComponent<Menu>();
    auto& panel = h.runtime.CreateEntity("Panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& buttonEntity = h.runtime.CreateEntity("SelectButton", &panel.transform());
    auto& button = buttonEntity.AddComponent<Button>();
    // In order: Menu's Select by type; Unlock, which Other does not bind, so it falls to Menu;
    // Select without a type, which Other takes; and Fly, which neither binds and which is only
    // logged.
    button.onClick = {
        {&target, "TestMenu", "Select"}, {&target, "", "Unlock"}, {&target, "", "Select"}, {&target, "TestMenu", "Fly"}};
    std::vector<std::string> order;
    // Notes how many calls Menu had received when the listener ran, so "listener 2" proves that
    // the actions came first.
    int id = button.AddListener([&] { order.push_back("listener " + std::to_string(menu.calls.size())); });

    EXPECT_TRUE(button.Click());
    // The named type gets its call; without a type the first behaviour that knows the method does.
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"Select", "Unlock"}));
    EXPECT_EQ(other.selects, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"listener 2"}));
    EXPECT_TRUE(h.LogContains("Fly"));

    // Refused: not interactable, a group above that blocks, an inactive button.
    button.interactable = false;
    EXPECT_FALSE(button.Click());
    button.interactable = true;
    group.interactable = false;
    EXPECT_FALSE(button.Click());
    group.interactable = true;
    // Only the parent is switched off; the button's own flag is untouched, yet the click has to be
    // refused.
    panel.SetActive(false);
    EXPECT_FALSE(button.Click());
    panel.SetActive(true);
    EXPECT_EQ(menu.calls.size(), 2u);

    // A target that is gone is skipped with a warning; the rest still runs.
    button.RemoveListener(id);
    button.onClick = {{&target, "TestOther", "Select"}};
    auto& doomed = h.runtime.CreateEntity("Doomed");
    // Put at the front, so that the action behind it can only run if the click goes on past the
    // missing target.
    button.onClick.insert(button.onClick.begin(), ButtonAction{&doomed, "", "Select"});
    h.runtime.Destroy(doomed);
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(other.selects, 2);
    // Still the one entry from the first click, because the listener was removed before this one.
    EXPECT_EQ(order.size(), 1u);
    h.Frame();
}

TEST(Button, ALoadedActionNamingAMethodNoTargetBindsIsWarnedAbout) {
    RegisterUiTypes();
    TypeRegistry::Instance().Add<Menu>();
    TypeRegistry::Instance().Add<Other>();
    TestAssets assets;
    assets.Scene("Shop", R"({"entities": [
        {"name": "Shop", "components": [{"type": "TestOther"}, {"type": "TestMenu"}]},
        {"name": "Buy", "components": [{"type": "Button", "onClick": [
            {"target": "Shop", "method": "Unlock"},
            {"target": "Shop", "component": "TestOther", "method": "Unlock"},
            {"target": "Shop", "method": "Fly"}]}]}]})");
    engine::testing::Harness h;
    // An unbound method is a warning and no load error. Of the two Unlock actions only the one
    // that names TestOther is reported, although TestMenu on the same entity binds it.
    ASSERT_EQ(h.Load("Shop").error(), "");
    // TestMenu binds Unlock, TestOther does not; nothing binds Fly.
    EXPECT_EQ(h.LogCount("entity 'Buy': Button: no behaviour of 'Shop' binds the method 'Unlock'"), 1);
    EXPECT_EQ(h.LogCount("entity 'Buy': Button: no behaviour of 'Shop' binds the method 'Fly'"), 1);
}

TEST(CanvasGroup, AlphaMultipliesDownTheHierarchy) {
    engine::testing::Harness h;
    auto& outer = h.runtime.CreateEntity("Tournament");
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& inner = h.runtime.CreateEntity("Cup", &outer.transform());
    auto& g = inner.AddComponent<CanvasGroup>();
    g.alpha = 0.5f;
    auto& label = h.runtime.CreateEntity("Title", &inner.transform()).AddComponent<Text>();
    // The label has no group of its own and takes the product of those above it: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(label.GroupAlpha(), 0.25f);
    g.alpha = 3;  // out of range counts as 1
    EXPECT_FLOAT_EQ(label.GroupAlpha(), 0.5f);
    g.SetEnabled(false);
    EXPECT_FLOAT_EQ(label.GroupAlpha(), 0.5f);
}
