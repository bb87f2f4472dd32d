/*
 * Runs the director through points, serves, the end of a match and the panel buttons. A test
 * builds a match, lets a frame or two start the scene, then causes a point or clicks a button and
 * steps time while it reads points, trigger counts, preferences and scene requests. After a point
 * a timed sequence runs, and `resetting` stays true until it ends. The player's `showBar` tells
 * that a serve is granted; tests clear it to stand for a serve already struck, so that the next
 * grant can be seen.
 */
#include "MatchFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/presentation/AudioListener.h"
#include "engine/presentation/AudioSource.h"
#include "engine/presentation/Material.h"
#include "sdk/EventTracker.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/MatchInfo.h"
#include "meta/GameKeys.h"
#include <gtest/gtest.h>
#include <regex>

using engine::PlayerPrefs;

namespace {
// Null until a decided match has created the object, which is why the end of a match can be
// awaited by polling this.
MatchInfo* FindMatchInfo() { return engine::FindObjectOfType<MatchInfo>(); }
// A missing source gives -1, which matches no expected count, so it fails the comparison instead
// of passing for a silent one.
int Played(engine::AudioSource* s) { return s ? s->playCount() : -1; }
}  // namespace

TEST(Director, CourtVolumesAwardThePointByWhoStruckLast) {
    struct Case {
        const char* what;
        glm::vec3 from, velocity;
        bool playerHit;
        int player, opponent;
    };
    // The far end lies toward -z and the player's end toward +z. A ball in the net costs its
    // striker the point, while one that passes the other side's end wins it.
    const Case cases[] = {
        {"player's ball into the net", {0, 0.5f, 1.5f}, {0, 0, -8}, true, 0, 1},
        {"opponent's ball into the net", {0, 0.5f, -1.5f}, {0, 0, 8}, false, 1, 0},
        {"player's ball behind the far end", {0, 3, -9}, {0, 0, -12}, true, 1, 0},
        {"opponent's ball behind the near end", {0, 3, 9}, {0, 0, 12}, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchFixture match;
        match.Frames(1);
        match.BallAt(c.from, c.velocity, c.playerHit);
        // Waits for the first point of either side; comparing both counts afterwards also shows
        // that the other side got nothing.
        EXPECT_TRUE(match.StepUntil([&] { return match.Points() > 0; }, 1.5f));
        EXPECT_EQ(match.director().playerPoints, c.player);
        EXPECT_EQ(match.director().opponentPoints, c.opponent);
        EXPECT_TRUE(match.ball()->inactive);  // decided: it counts no more
    }
}

TEST(Director, CourtVolumesIgnoreDecidedBallsAndOtherBodies) {
    MatchFixture match;
    match.Frames(1);
    Ball& decided = match.BallAt({0, 0.5f, 1.5f}, {0, 0, -8}, true);
    // Marked before time moves on, so the ball reaches the net already decided.
    decided.inactive = true;

    // Flies past the far end as a scoring ball would, but carries no Ball component and must
    // therefore award nothing.
    engine::Entity& stray = match.harness.runtime.CreateEntity("Stray");
    stray.transform().SetPosition({2, 3, -9});
    stray.AddComponent<engine::RigidBody>().velocity = {0, 0, -12};
    stray.AddComponent<engine::SphereCollider>().radius = 0.2f;

    match.Step(1.0f);
    EXPECT_EQ(match.Points(), 0);
}

TEST(Director, APointDuringTheSequenceCountsButStartsNoSecondOne) {
    MatchFixture match;
    match.Frames(1);
    match.player().showBar = false;
    match.director().WinPoint();
    match.Step(0.3f);
    match.director().WinPoint();  // a flaming ball landing late, say
    // The second point is counted at once, although the sequence of the first is still running.
    EXPECT_EQ(match.director().playerPoints, 2);

    match.Step(2.0f);  // the labels are written after both points
    EXPECT_EQ(match.Find("Canvas/Score Texts/Player Points")->GetComponent<engine::Text>()->text, "2");
    // By now 6.3 s have passed since the first point, enough for one whole sequence.
    match.Step(4.0f);
    EXPECT_FALSE(match.director().resetting);
    EXPECT_EQ(match.Anim("Canvas/Countdown").TriggerCount("Countdown"), 1);  // one next serve
    EXPECT_EQ(match.Anim("Canvas/Score Texts/Player Points").TriggerCount("Effect"), 1);
}

TEST(Director, TheFirstSideToEightWinsAndTheResultIsHandedOn) {
    struct Case {
        int player, opponent;
        bool playerWinsTheRally;
        bool won;
        const char* score;
    };
    const Case cases[] = {
        {7, 7, true, true, "8 - 7"},  {7, 7, false, false, "7 - 8"},
        {8, 7, false, true, "8 - 8"},  // both at 8: the player's count is tested first
        {7, 8, true, true, "8 - 8"},  {0, 7, false, false, "0 - 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        MatchFixture match;
        match.Frames(1);
        GameManager& d = match.director();
        // The counts are set directly and a single rally is then played, so the result comes from
        // the normal path: 7 - 7 and a won rally give 8 - 7.
        d.playerPoints = c.player;
        d.opponentPoints = c.opponent;
        if (c.playerWinsTheRally) d.WinPoint();
        else d.LosePoint();
        ASSERT_TRUE(match.StepUntil([] { return FindMatchInfo() != nullptr; }, 4.0f));
        MatchInfo* info = FindMatchInfo();
        EXPECT_EQ(info->won, c.won);
        EXPECT_EQ(info->scoreText, c.score);
        // The result has to outlive the match scene, since the scene requested next is a different
        // one.
        EXPECT_EQ(info->entity().scene(), &match.harness.runtime.persistentScene());
        EXPECT_EQ(match.loadRequests, std::vector<std::string>{"Dance scene"});
        EXPECT_EQ(match.Anim("Canvas/Transition").TriggerCount("transition"), 1);
        EXPECT_EQ(match.Anim("Main Camera").TriggerCount("zoom"), 1);
        EXPECT_EQ(match.Anim("Canvas/Match Point").TriggerCount("Show"), 0);
    }
}

TEST(Director, MatchPointBannerWhenEitherCountIsExactlyThree) {
    struct Case {
        int player, opponent;
        bool playerWinsTheRally;
        bool banner;
    };
    // The rule looks at the counts after the rally. In 3 - 6 the player's unchanged 3 is enough,
    // whereas 8 - 3 shows nothing because the match is over.
    const Case cases[] = {
        {2, 0, true, true},    // 3 - 0
        {3, 5, false, true},   // 3 - 6
        {4, 3, true, true},    // 5 - 3
        {2, 2, false, true},   // 2 - 3
        {4, 4, true, false},   // 5 - 4
        {5, 6, false, false},  // 5 - 7: one short of winning is no match point here
        {7, 3, true, false},   // 8 - 3 ends the match instead
        {2, 7, false, false},  // 2 - 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << "-" << c.opponent << (c.playerWinsTheRally ? " won" : " lost"));
        MatchFixture match;
        match.Frames(1);
        GameManager& d = match.director();
        d.playerPoints = c.player;
        d.opponentPoints = c.opponent;
        if (c.playerWinsTheRally) d.WinPoint();
        else d.LosePoint();
        match.Step(4.5f);
        EXPECT_EQ(match.Anim("Canvas/Match Point").TriggerCount("Show"), c.banner ? 1 : 0);
        EXPECT_EQ(Played(d.matchPointAudio.Get()), c.banner ? 1 : 0);
    }
}

TEST(Director, ServesAlternateAfterThePlayersFirstUnlessThePlayerServesOnly) {
    for (bool playerOnly : {false, true}) {
        SCOPED_TRACE(playerOnly ? "playerServeOnly" : "alternating");
        MatchFixture match;
        match.Frames(1);
        GameManager& d = match.director();
        d.playerServeOnly = playerOnly;
        EXPECT_TRUE(match.player().showBar);  // the first point is the player's
        std::vector<std::string> servers;
        for (int point = 0; point < 4; ++point) {
            // Cleared for every point; otherwise a bar left over from the last serve would be
            // taken for a new grant.
            match.player().showBar = false;
            // Trigger counts add up over the whole match, so only a rise above this number means
            // that the opponent is serving now.
            int countdowns = match.Anim("Canvas/Countdown").TriggerCount("Countdown");
            d.WinPoint();
            ASSERT_TRUE(match.StepUntil([&] { return !d.resetting; }, 8.0f));
            bool opponentServes = match.Anim("Canvas/Countdown").TriggerCount("Countdown") > countdowns;
            // The player's serve shows as a granted bar and the opponent's as a new countdown;
            // "none" would mean that play had stalled.
            servers.push_back(match.player().showBar ? "player" : opponentServes ? "opponent" : "none");
            match.Step(3.5f);  // the opponent's serve, if any, runs out
        }
        std::vector<std::string> expected = playerOnly ? std::vector<std::string>{"player", "player", "player", "player"}
                                                       : std::vector<std::string>{"opponent", "player", "opponent", "player"};
        EXPECT_EQ(servers, expected);
    }
}

TEST(Director, OpponentServeCountsDownThenStrikesTowardThePlayer) {
    MatchFixture match;
    match.Frames(1);
    match.player().showBar = false;
    match.director().playerServe = false;
    // Starts the serve on its own, without a point and its sequence before it.
    match.director().StartRoutine(match.director().OpponentServe());
    match.Step(3.0f);
    // After three seconds the serve animation has been triggered, but the ball appears only within
    // the next 0.35 s.
    EXPECT_EQ(match.ball(), nullptr);
    EXPECT_TRUE(match.opponent().justHit);
    EXPECT_EQ(match.Anim("Opponent").TriggerCount("Serve"), 1);
    match.Step(0.35f);
    ASSERT_NE(match.ball(), nullptr);
    EXPECT_FALSE(match.ball()->playerHit);
    // Positive z leads toward the player's end.
    EXPECT_GT(match.ball()->rb->velocity.z, 5.0f);
    // The freshly served ball stays out of the opponent's own reach.
    EXPECT_EQ(match.Anim("Opponent").TriggerCount("Hit right"), 0);
}

TEST(Director, AServeRemovesTheBallOfThePreviousPoint) {
    MatchFixture match;
    match.Frames(1);
    match.director().Serve();
    // A Ref turns false once its object is destroyed, so it can still be tested after the second
    // serve, where a plain pointer would dangle.
    engine::Ref<Ball> first = match.ball();
    match.director().Serve();
    EXPECT_FALSE(first);
    match.Frames(1);
    EXPECT_EQ(engine::FindObjectsOfType<Ball>().size(), 1u);
}

TEST(Director, CharacterIconNeedsTwentyDiamondsOutsideTheBonusGame) {
    struct Case {
        const char* scene;
        int diamonds;
        bool shown;
    };
    // The limit is inclusive: 19 hides the icon and 20 shows it. The bonus scene keeps it hidden
    // even with 20.
    const Case cases[] = {{"Match", 19, false}, {"Match", 20, true}, {"Match", 0, false}, {"Bonus", 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.diamonds);
        MatchFixture match(c.scene, {{GameKeys::Diamonds, c.diamonds}});
        match.Frames(1);
        EXPECT_EQ(match.Find("Canvas/Start Panel/Shop Button/Character Icon")->activeSelf(), c.shown);
    }
}

TEST(Director, SoundButtonFlipsTheStoredSettingAndTheListener) {
    MatchFixture match;
    match.Frames(1);
    auto* sound = match.Find("Canvas/Start Panel/Sound Button")->GetComponent<engine::Button>();
    engine::Entity* line = match.Find("Canvas/Start Panel/Sound Button/Line");
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_FALSE(line->activeSelf());

    ASSERT_TRUE(sound->Click());
    // The stored value means muted: 1 goes with volume 0 and a visible line, 0 with full volume
    // and no line.
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Audio), 1);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(line->activeSelf());

    ASSERT_TRUE(sound->Click());
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Audio), 0);
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_FALSE(line->activeSelf());
}

TEST(Director, StoredSettingsAtStartMuteSoundButLeaveVibrationAlone) {
    MatchFixture match("Match", {{GameKeys::Audio, 1}, {GameKeys::Haptic, 1}});
    match.Frames(1);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(match.Find("Canvas/Start Panel/Sound Button/Line")->activeSelf());
    engine::Entity* vibrate = match.Find("Canvas/Start Panel/Vibration Button/Line");
    // The stored 1 does not reach the vibration line at start. The line is set by clicks alone, so
    // the first one stores 0 and leaves it hidden, and the second stores 1 and shows it.
    EXPECT_FALSE(vibrate->activeSelf());

    match.Find("Canvas/Start Panel/Vibration Button")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Haptic), 0);
    EXPECT_FALSE(vibrate->activeSelf());
    match.Find("Canvas/Start Panel/Vibration Button")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Haptic), 1);
    EXPECT_TRUE(vibrate->activeSelf());
}

TEST(Director, PauseFreezesAfterAThirdOfASecondUnlessResumedBefore) {
    struct Case {
        float resumeAfter;  // seconds after the pause; negative: not resumed
        float timeScaleBeforeResume;
    };
    // The freeze is due a third of a second after the click, so time still runs at 0.2 and 0.3 s
    // and stands still at 0.5 s.
    const Case cases[] = {{0.2f, 1}, {0.3f, 1}, {0.5f, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resumeAfter);
        MatchFixture match;
        match.Frames(1);
        match.PlayerServe(0.5f);  // the first stroke shows the in-match buttons
        auto* pause = match.Find("Canvas/Game Panel/Pause Button")->GetComponent<engine::Button>();
        ASSERT_TRUE(pause->Click());
        EXPECT_TRUE(match.Anim("Canvas/Pause Panel").GetBool("Show"));
        match.Step(c.resumeAfter < 0 ? 1.0f : c.resumeAfter);
        EXPECT_EQ(engine::Time::timeScale(), c.timeScaleBeforeResume);
        if (c.resumeAfter < 0) continue;
        match.Find("Canvas/Pause Panel/Resume Button")->GetComponent<engine::Button>()->Click();
        EXPECT_FALSE(match.Anim("Canvas/Pause Panel").GetBool("Show"));
        // Long enough for a freeze still pending from the pause to strike; after a resume at 0.2 s
        // it would have come due within this step.
        match.Step(1.0f);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // never frozen behind a hidden panel
    }
}

TEST(Director, PauseStopsTheSequenceBetweenPoints) {
    MatchFixture match;
    match.Frames(1);
    match.director().WinPoint();
    match.director().Pause();
    match.Step(0.5f);
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    // Far longer than a whole sequence takes, but with a time scale of 0 the sequence does not
    // advance and `resetting` stays true.
    match.Step(10.0f);
    EXPECT_TRUE(match.director().resetting);
    // The same call resumes the game when it is already paused.
    match.director().Pause();
    match.Step(6.0f);
    EXPECT_FALSE(match.director().resetting);
}

TEST(Director, ShopButtonAsksForTheCharacterShop) {
    MatchFixture match;
    match.Frames(1);
    match.Find("Canvas/Start Panel/Shop Button")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(match.loadRequests, std::vector<std::string>{"Player shop"});
}

TEST(Director, TheCourtTakesOneOfTheColourSchemes) {
    MatchFixture match;
    match.Frames(1);
    GameManager& d = match.director();
    ASSERT_FALSE(d.colorSchemes.empty());
    bool matched = false;
    // One scheme has to match in all three colours; a floor from one and a court from another do
    // not count.
    for (const ColorScheme& s : d.colorSchemes)
        matched |= d.floor->color == s.floor && d.stadium->color == s.background && d.court->color == s.court;
    EXPECT_TRUE(matched);
}

TEST(Director, APointInTheLastSecondOfTheSequenceGetsASequenceOfItsOwn) {
    MatchFixture match;
    match.Frames(1);
    // Gives the next serve to the player, so that both grants can be seen through the bar.
    match.director().playerServeOnly = true;
    match.player().showBar = false;
    match.director().WinPoint();
    // The wait ends as soon as the serve is granted, which is inside the last second of the
    // running sequence.
    ASSERT_TRUE(match.StepUntil([&] { return match.player().showBar; }, 6.0f));
    EXPECT_TRUE(match.director().resetting) << "the serve is granted a second before the sequence ends";
    match.player().showBar = false;  // the serve is struck...
    match.director().LosePoint();    // ...and its point is over at once
    ASSERT_TRUE(match.StepUntil([&] { return match.player().showBar; }, 8.0f)) << "play goes on with the next serve";
    EXPECT_EQ(match.director().opponentPoints, 1);
    // The effect on the opponent's label shows that the second point went through a sequence of
    // its own.
    EXPECT_EQ(match.Anim("Canvas/Score Texts/Opponent Points").TriggerCount("Effect"), 1);
}

TEST(Director, TheSequenceAfterAPointWalksBackShowsThePointAndCelebratesInTurn) {
    MatchFixture match;
    match.Frames(1);
    GameManager& d = match.director();
    match.player().showBar = false;
    // Both characters are moved off the centre line first; otherwise a target at x = 0 would not
    // show that they walk back.
    match.player().transform().SetPosition(match.player().transform().position() + glm::vec3(2, 0, 0));
    match.opponent().transform().SetPosition(match.opponent().transform().position() + glm::vec3(-1.5f, 0, 0));
    glm::vec3 p = match.player().transform().position(), o = match.opponent().transform().position();
    Ball& b = match.BallAt({0, 2, -3}, {0, 0, -5}, true);
    match.player().rangeCircle->SetBool("Show", true);

    d.WinPoint();
    EXPECT_EQ(match.player().target, glm::vec3(0, p.y, p.z));  // both walk back to the centre line
    EXPECT_EQ(match.opponent().target, glm::vec3(0, o.y, o.z));
    EXPECT_FALSE(match.player().rangeCircle->GetBool("Show"));
    EXPECT_TRUE(b.inactive);

    // Writes the confetti as one digit each, in order, so "110" means that the first two are
    // active.
    auto on = [&] {
        std::string s;
        for (auto& c : d.confetti) s += c->activeSelf() ? '1' : '0';
        return s;
    };
    struct Check {
        float at;  // seconds after the point
        bool onScoreTarget;
        const char* confetti;
        int effects;
    };
    // The camera turns to the score between 0.7 and 0.8 s, the confetti follow one at a time, the
    // label effect has played by 1.75 s, and by 3.3 s the camera has left the score and the
    // confetti are off.
    const Check checks[] = {{0.7f, false, "000", 0}, {0.8f, true, "000", 0},  {1.32f, true, "100", 0},
                            {1.47f, true, "110", 0}, {1.75f, true, "111", 1}, {3.3f, false, "000", 1}};
    float now = 0;
    for (const Check& c : checks) {
        SCOPED_TRACE(c.at);
        // The times count from the point, so each step covers only the difference: from 0.7 to 0.8
        // it is 0.1 s.
        match.Step(c.at - now);
        now = c.at;
        EXPECT_EQ(match.camera().camTarget == d.scoreCamTarget, c.onScoreTarget);
        EXPECT_EQ(on(), c.confetti);
        EXPECT_EQ(match.Anim("Canvas/Score Texts/Player Points").TriggerCount("Effect"), c.effects);
    }
}

TEST(Director, AMatchStartSendsOneAttributionEvent) {
    // The record is shared and may already hold events from earlier matches, so the test counts
    // from here.
    size_t before = sdk::EventTracker::record().Calls("trackEvent").size();
    MatchFixture match;
    match.Frames(2);
    auto calls = sdk::EventTracker::record().Calls("trackEvent");
    ASSERT_EQ(calls.size(), before + 1);
    std::string token = calls.back()["eventToken"];
    // The pattern must cover the whole text: three groups of six lower-case letters or digits,
    // parted by a comma and a space.
    EXPECT_TRUE(std::regex_match(token, std::regex("[a-z0-9]{6}, [a-z0-9]{6}, [a-z0-9]{6}"))) << token;
}
