#include "MatchFixture.h"
#include "engine/ui/Image.h"
#include "meta/MatchInfo.h"
#include <gtest/gtest.h>

namespace {
// A steady player: serves when the bar is high, touches the ball as soon as it is in reach
// and swipes sideways by a varying amount.
struct ScriptedPlayer {
    MatchFixture& match;
    int strokes = 0;
    int swipe = 0;

    void Frame() {
        Player& p = match.player();
        if (!p.circleShown() || !p.shoot || !match.harness.input.Idle()) return;
        Ball* b = match.ball();
        bool serving = p.showBar;
        if (serving ? p.indicatorFill->fillAmount() < 0.85f
                    : !(b && !b->inactive && !b->playerHit && b->transform().position().z > 6.0f))
            return;
        float pixels = float((swipe++ * 53) % 300 - 150);
        match.harness.input.Press({640, 300});
        match.harness.input.Move({640 + pixels, 300 + 60});
        match.harness.input.Release({640 + pixels, 300 + 60});
        ++strokes;
    }
};
}  // namespace

TEST(MatchPlay, AWholeMatchIsPlayedToEightWithRalliesBetweenPoints) {
    MatchFixture match;
    ScriptedPlayer player{match};
    int points = 0;
    bool ended = match.StepUntil(
        [&] {
            player.Frame();
            points = match.Points();
            return engine::FindObjectOfType<MatchInfo>() != nullptr;
        },
        400.0f);
    ASSERT_TRUE(ended) << match.director().playerPoints << " - " << match.director().opponentPoints << " after " << player.strokes
                       << " strokes";
    GameManager& d = match.director();
    EXPECT_TRUE(d.playerPoints == 8 || d.opponentPoints == 8);
    EXPECT_LT(std::min(d.playerPoints, d.opponentPoints), 8);
    // Several strokes a point: the opponent returns most shots and so does this player.
    EXPECT_GT(double(player.strokes) / points, 2.0);
}
