#include "MatchFixture.h"
#include "engine/ui/Text.h"
#include "game/SwipeHint.h"
#include <gtest/gtest.h>

namespace {
struct Hint {
    SwipeHint& hint;
    bool shown() const { return hint.anim->GetBool("Show"); }
    const std::string& text() const { return hint.label->text; }
};
Hint HintOf(MatchFixture& match) {
    auto* hint = match.Find("Canvas/Swipe Hint")->GetComponent<SwipeHint>();
    EXPECT_NE(hint, nullptr);
    return {*hint};
}
}  // namespace

TEST(SwipeHint, AnIgnoredSwipeBeforeTheFirstServeSaysWhyUntilThePlayerServes) {
    // A player who has read the instructions: on a first start they would cover the screen, and
    // a press on them would close them instead of reaching the game.
    MatchFixture match("Match", {{"SHOW INSTRUCTIONS", 999}});
    match.Frames(1);
    Hint hint = HintOf(match);
    ASSERT_TRUE(match.player().showBar);
    EXPECT_FALSE(hint.shown());

    // A twitch of a few pixels, let go at once: too short.
    match.Swipe({270, 300}, {275, 300});
    EXPECT_TRUE(hint.shown());
    EXPECT_EQ(hint.text(), hint.hint.tooShortText);
    match.Step(hint.hint.duration + 0.1f);
    EXPECT_FALSE(hint.shown());

    // A drag that never gets going: abandoned while still held, too slow.
    match.harness.input.Press({270, 300});
    for (int i = 1; i <= 40; ++i) match.harness.input.Move({270 + 0.2f * i, 300});
    match.Frames(41);
    EXPECT_TRUE(hint.shown());
    EXPECT_EQ(hint.text(), hint.hint.tooSlowText);
    match.harness.input.Release({278, 300});
    match.Frames(1);

    // The serve: the hint goes at once, and no swipe brings it back.
    match.PlayerServe(0.5f, 120);
    ASSERT_NE(match.ball(), nullptr);
    EXPECT_FALSE(hint.shown());
    match.player().showBar = true;
    match.Step(1);
    match.Swipe({270, 300}, {275, 300});
    EXPECT_FALSE(hint.shown());
}

TEST(SwipeHint, ASwipeThatStrikesShowsNoHint) {
    MatchFixture match;
    match.Frames(1);
    Hint hint = HintOf(match);
    match.PlayerServe(0.5f, 120);
    match.Frames(2);
    EXPECT_FALSE(hint.shown());
    EXPECT_EQ(hint.hint.anim->history().size(), 0u);
}
