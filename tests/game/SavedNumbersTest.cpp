#include "MatchFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/VisitorSpawner.h"
#include "meta/GameKeys.h"
#include <climits>
#include <gtest/gtest.h>

using engine::PlayerPrefs;

// Every number of the saved progress can be set by hand (`tennis prefs set Diamonds ...`): at
// the ends of int a counter stops, and a balance below zero counts as none.
TEST(SavedNumbers, TheMatchAndTheBonusGameHoldCountersAtTheirEnds) {
    struct Case {
        const char* what;
        int diamonds;
        int after;  // diamonds after a near-full serve
    };
    const Case serves[] = {{"the largest balance", INT_MAX, INT_MAX},
                           {"one short of it", INT_MAX - 1, INT_MAX},
                           {"a negative balance", -7, 1},
                           {"the smallest int", INT_MIN, 1}};
    for (const Case& c : serves) {
        SCOPED_TRACE(c.what);
        MatchFixture match(
            "Match",
            {{GameKeys::Diamonds, c.diamonds}, {GameKeys::Tournament, INT_MAX}, {GameKeys::TournamentMatchNumber, INT_MAX}});
        match.Frames(1);
        EXPECT_EQ(match.Find("Canvas/Match Label")->GetComponent<engine::Text>()->text, "Tournament #2147483647");
        EXPECT_EQ(engine::FindObjectOfType<VisitorSpawner>()->visitorChance, INT_MAX);
        match.PlayerServe(1.0f);
        match.Step(0.3f);
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), c.after);
    }
    const Case bonusGames[] = {{"the largest balance", INT_MAX, INT_MAX}, {"a negative balance", -7, 3}};
    for (const Case& c : bonusGames) {
        SCOPED_TRACE(std::string("bonus game, ") + c.what);
        MatchFixture match("Bonus", {{GameKeys::Diamonds, c.diamonds}});
        match.Frames(1);
        GameManager& d = match.director();
        for (int i = 0; i < 3; ++i) {
            d.AddBonus();
            match.Step(0.3f);
        }
        ASSERT_TRUE(d.bonusEnding());
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), c.after);
    }
    // A cap set to the largest value lets the bonus game run on, each target paid.
    MatchFixture match("Bonus", {{GameKeys::BonusMax, INT_MAX}});
    match.Frames(1);
    for (int i = 0; i < 12; ++i) {
        match.director().AddBonus();
        match.Step(0.3f);
    }
    EXPECT_FALSE(match.director().bonusEnding());
    EXPECT_EQ(match.director().bonusDiamonds, 12);
}
