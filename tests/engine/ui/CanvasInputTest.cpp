/*
 * Plays scripted presses on two overlapping canvas buttons and checks who receives them: the front
 * button, the back one or the game. TwoButtons builds the scene, counts the clicks through
 * listeners and remembers whether Input showed the mouse button to the game in any frame of a tap.
 * The first test varies where the pointer goes down and up; the second takes the front button out
 * of play and expects the back one to get the press.
 */
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Two overlapping buttons, "Back" under "Front" (drawn later), with a caption over "Front",
// under the harness's scripted pointer, which takes the host's input path as every host's does.
struct TwoButtons {
    engine::testing::Harness h;
    Entity *back, *front;
    int backClicks = 0, frontClicks = 0;
    bool gameSawPress = false;

    TwoButtons() {
        // Positions are centres, so "Back" covers x 100 to 300 and "Front" x 210 to 310, both from
        // y 150 to 250. They overlap between x 210 and 300.
        back = &Make("Back", {200, 200}, {200, 100});
        front = &Make("Front", {260, 200}, {100, 100});
        // The listeners hold this, so a TwoButtons must stay where it was built and not be copied
        // or moved.
        back->GetComponent<Button>()->AddListener([this] { ++backClicks; });
        front->GetComponent<Button>()->AddListener([this] { ++frontClicks; });
        auto& caption = h.runtime.CreateEntity("Caption", &front->transform());
        caption.transform().SetPosition({260, 200, 0});
        caption.AddComponent<Text>().text = "Go";
    }
    Entity& Make(const std::string& name, glm::vec2 at, glm::vec2 size) {
        auto& e = h.runtime.CreateEntity(name);
        e.transform().SetPosition({at.x, at.y, 0});
        e.AddComponent<Image>().size = size;
        e.AddComponent<Button>();
        return e;
    }
    // Press at `from`, move to `to`, release there; a frame each.
    void Tap(glm::vec2 from, glm::vec2 to) {
        h.input.Press(from);
        h.input.Move(to);
        h.input.Release(to);
        // Three frames use up the press, the move and the release; the fourth leaves room for
        // anything that shows a frame later. The flag is only ever set, so one sighting in any
        // frame counts.
        for (int i = 0; i < 4; ++i) {
            h.Frame();
            gameSawPress |= Input::GetMouseButton() || Input::GetMouseButtonDown();
        }
    }
};

}  // namespace

TEST(CanvasInput, APressOnAButtonClicksTheTopmostAndNeverReachesTheGame) {
    struct Case {
        const char* what;
        glm::vec2 from, to;
        int back, front;
        bool game;
    };
    // A click needs press and release on the same button. A press that began on a button stays
    // hidden from the game even when it is released elsewhere, hence false in both dragged cases.
    const Case cases[] = {
        {"on the front button, under its caption", {260, 200}, {262, 201}, 0, 1, false},
        {"where only the back button is", {130, 200}, {130, 200}, 1, 0, false},
        {"on no button", {450, 450}, {450, 450}, 0, 0, true},
        {"dragged off the button", {260, 200}, {450, 450}, 0, 0, false},
        {"dragged from one button onto the other", {130, 200}, {260, 200}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoButtons s;
        s.Tap(c.from, c.to);
        EXPECT_EQ(s.backClicks, c.back);
        EXPECT_EQ(s.frontClicks, c.front);
        EXPECT_EQ(s.gameSawPress, c.game);
    }
}

TEST(CanvasInput, AHiddenOrBlockedButtonLetsThePressThrough) {
    struct Case {
        const char* what;
        void (*hide)(Entity& front);
    };
    const Case cases[] = {
        {"inactive", [](Entity& f) { f.SetActive(false); }},
        {"not interactable", [](Entity& f) { f.GetComponent<Button>()->interactable = false; }},
        {"faded to nothing", [](Entity& f) { f.AddComponent<CanvasGroup>().alpha = 0; }},
        {"in a group that takes no clicks", [](Entity& f) { f.AddComponent<CanvasGroup>().interactable = false; }},
        {"shrunk to nothing",
         [](Entity& f) {
             f.transform().SetLocalScale({0, 0, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoButtons s;
        // Has to come before the tap, so that the front button is already out of play when the
        // press arrives.
        c.hide(*s.front);
        s.Tap({295, 200}, {295, 200});  // where the front button lies over the back one
        EXPECT_EQ(s.frontClicks, 0);
        // Under it the back button reaches to x = 300; this press is the back button's.
        EXPECT_EQ(s.backClicks, 1);
        EXPECT_FALSE(s.gameSawPress);
    }
}
