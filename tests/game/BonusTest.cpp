/*
 * Plays the bonus game through the director: broken targets are counted until the cap is reached
 * or the rally is lost, and that end pays the diamonds into the stored preferences, raises the
 * stored cap and asks for the match scene. The tests call the director directly instead of flying
 * a ball, after a first frame has let the scene start. Stored values go in through the fixture's
 * constructor, and the results are read back from the preferences, the animators and the recorded
 * load requests.
 */
#include "MatchFixture.h"
#include "engine/presentation/AudioSource.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "meta/GameKeys.h"
#include <gtest/gtest.h>

using engine::PlayerPrefs;

TEST(Bonus, EachGamePaysItsTargetsAndRaisesTheCap) {
    struct Case {
        const char* what;
        int bonusMax;
        int targets;
        bool missedAfter;  // the rally is lost once the targets are broken
        int paid, bonusMaxAfter;
    };
    // The cap is the stored number plus three: 0 stops at 3, 2 at 5 and 7 at 10. The end raises
    // that number by one even when no target was broken, but never beyond 7.
    const Case cases[] = {
        {"first game stops at three", 0, 3, false, 3, 1},
        {"missed ball after two", 0, 2, true, 2, 1},
        {"missed ball before any", 0, 0, true, 0, 1},
        {"cap of five", 2, 5, false, 5, 3},
        {"cap stops growing at the most targets", 7, 10, false, 10, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting with four diamonds shows that the pay is added to the balance and does not
        // replace it.
        MatchFixture match("Bonus", {{GameKeys::BonusMax, c.bonusMax}, {GameKeys::Diamonds, 4}});
        match.Frames(1);
        GameManager& d = match.director();
        ASSERT_TRUE(d.bonus);
        EXPECT_FALSE(match.Find("Canvas/Diamonds Label")->activeSelf());
        for (int i = 0; i < c.targets; ++i) {
            if (i > 0) match.Step(0.3f);
            d.AddBonus();
        }
        if (c.missedAfter) {
            match.Step(0.3f);
            d.LosePoint();
        }
        match.Frames(1);
        EXPECT_TRUE(d.bonusEnding());
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), 4 + c.paid);
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::BonusMax), c.bonusMaxAfter);
        // The popup plays for an empty game too and then reads "+0", while the score sound below
        // has not played at all.
        EXPECT_EQ(match.Find("Canvas/Bonus Popup/Label")->GetComponent<engine::Text>()->text, "+" + std::to_string(c.paid));
        EXPECT_EQ(match.Anim("Canvas/Bonus Popup").TriggerCount("Play"), 1);
        EXPECT_EQ(d.scorePointAudio->playCount(), c.paid);
        // The frame above plus 1.2 s falls just short of the 1.25 s delay before the scene change;
        // the next 0.1 s passes it.
        match.Step(1.2f);
        EXPECT_TRUE(match.loadRequests.empty());
        match.Step(0.1f);
        EXPECT_EQ(match.loadRequests, std::vector<std::string>{"Match"});
    }
}

TEST(Bonus, TheEndRunsOncePayingNothingMore) {
    struct Case {
        const char* what;
        int extraTargets;
        bool lateRallyEnd;
    };
    const Case cases[] = {{"targets after the cap", 2, false}, {"rally lost during the end", 0, true}, {"both", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchFixture match("Bonus");
        match.Frames(1);
        GameManager& d = match.director();
        // With nothing stored the cap is three, so the third call begins the end at once, without
        // a frame in between.
        for (int i = 0; i < 3; ++i) d.AddBonus();
        ASSERT_TRUE(d.bonusEnding());
        for (int i = 0; i < c.extraTargets; ++i) d.AddBonus();
        match.Step(0.5f);
        if (c.lateRallyEnd) d.WinPoint();
        match.Step(0.5f);  // the match scene comes back 1.25 s after the end began
        EXPECT_EQ(d.bonusDiamonds, 3);
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), 3);
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::BonusMax), 1);
        EXPECT_EQ(match.Anim("Canvas/Bonus Popup").TriggerCount("Play"), 1);
        EXPECT_EQ(match.Anim("Canvas/Transition").TriggerCount("transition"), 1);
    }
}

TEST(Bonus, DiamondCountRunsUntilTheCap) {
    MatchFixture match("Bonus", {{GameKeys::BonusMax, 2}});
    match.Frames(1);
    GameManager& d = match.director();
    auto* label = match.Find("Canvas/Diamonds Label")->GetComponent<engine::Text>();
    d.AddBonus();
    EXPECT_TRUE(label->entity().activeSelf());
    match.Step(0.2f);
    EXPECT_EQ(label->text, "1");
    EXPECT_EQ(match.Anim("Canvas/Diamonds Label").TriggerCount("Play"), 1);
    // Together with the first target this makes five, the cap for a stored 2.
    for (int i = 0; i < 4; ++i) d.AddBonus();
    EXPECT_FALSE(label->entity().activeSelf());  // hidden at the cap of five
    EXPECT_TRUE(d.resetting);
}

TEST(Bonus, NoPowerUpAndNoServeAfterThePoint) {
    MatchFixture match("Bonus");
    match.Frames(1);
    // Withdraws the serve the player holds at the start, so a serve granted after the point would
    // show as true again.
    match.player().showBar = false;
    match.director().LosePoint();
    // Stays below the 1.25 s after which the scene change is requested.
    match.Step(1.0f);
    EXPECT_EQ(match.Count("Powerup"), 0);
    EXPECT_EQ(match.Anim("Canvas/Countdown").TriggerCount("Countdown"), 0);
    EXPECT_FALSE(match.player().showBar);
}
