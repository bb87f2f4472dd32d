/*
 * Checks the player's side of the match: serving with the power bar, aiming and striking by swipe,
 * walking, the texts and hints on screen, and pausing. Touches are scripted through the fixture
 * and pass through the game's real input handling. While showBar is set a touch is a serve; with
 * it cleared, a touch needs a ball in reach, which IncomingBall arranges. The outcome is read from
 * the ball's state, the animation trigger counts and the player's public fields. Several tests
 * walk a table of cases and build a new match for each, so no cool-down, diamond or count carries
 * over.
 */
#include "MatchFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/presentation/AudioSource.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/EncouragingText.h"
#include "game/FingerTrail.h"
#include "meta/GameKeys.h"
#include <gtest/gtest.h>

using engine::PlayerPrefs;

namespace {
// An opponent's return on its way to the player, held in reach for a touch.
Ball& IncomingBall(MatchFixture& match) {
    // With the bar still shown, the next touch would be taken as a serve instead of a stroke at
    // this ball.
    match.player().showBar = false;
    Ball& b = match.BallAt({0, 1.2f, 6.5f}, {0, 0.5f, 3}, false);
    // The player notices the ball in reach during a frame, and the circle shows that it did.
    match.Frames(1);
    EXPECT_TRUE(match.player().circleShown());
    return b;
}
float ServeSpeedAlongAim(Ball& b) {
    glm::vec3 v = b.rb->velocity;
    // The vertical part is left out, because the upward push does not belong to the speed along
    // the aim.
    return glm::length(glm::vec2(v.x, v.z));
}
}  // namespace

TEST(Player, ServeBySwipeWithTheBarLevelChoosingTheStroke) {
    struct Case {
        const char* scene;
        float fill;
        const char* trigger;
        int diamonds;
    };
    // Both limits are exclusive: 0.8 is still a plain serve and 0.81 a power serve, while 0.95
    // earns nothing and 0.96 earns a diamond. The bonus scene stores no diamond even for a full
    // bar.
    const Case cases[] = {
        {"Match", 0.0f, "Serve", 0},        {"Match", 0.8f, "Serve", 0},        {"Match", 0.81f, "Power serve", 0},
        {"Match", 0.95f, "Power serve", 0}, {"Match", 0.96f, "Power serve", 1}, {"Bonus", 1.0f, "Power serve", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.fill);
        MatchFixture match(c.scene);
        match.Frames(1);
        match.PlayerServe(c.fill);
        Player& p = match.player();
        ASSERT_NE(match.ball(), nullptr);
        EXPECT_FALSE(p.showBar);
        EXPECT_FLOAT_EQ(p.lastFillAmount, c.fill);
        EXPECT_EQ(match.Anim("Player").TriggerCount(c.trigger), 1);
        // The ball is struck during the swing, some time after the swipe, so the hit is checked
        // only now.
        match.Step(0.3f);
        EXPECT_TRUE(match.ball()->playerHit);
        // The speed grows with the bar from 0.8 to 1.1 times the force; a fill of 0.8 gives 0.8 +
        // 0.24 = 1.04.
        EXPECT_NEAR(ServeSpeedAlongAim(*match.ball()), p.force * (0.8f + 0.3f * c.fill), 0.05f);
        // The stored total can be compared directly, as each match begins with an empty store.
        EXPECT_EQ(PlayerPrefs::GetInt(GameKeys::Diamonds), c.diamonds);
        EXPECT_EQ(match.Anim("Canvas/Diamond Effect").TriggerCount("Play"), c.diamonds);
        // The top praise comes with the diamond and never without it.
        const std::string& praise = match.Find("Canvas/Encouraging Text")->GetComponent<engine::Text>()->text;
        EXPECT_EQ(praise == "Perfect!" || praise == "Amazing!", c.diamonds == 1) << praise;
    }
}

TEST(Player, SwipeAimsByItsHorizontalTravelWithinTheCourt) {
    struct Case {
        glm::vec2 travel;  // pixels
        float aimX;
    };
    // Scene: a stroke from 80 pixels of travel, 0.03 units a pixel, at most 3 either side.
    const Case cases[] = {
        {{0, 100}, 0},     {{0, -100}, 0},    {{85, 0}, -2.55f}, {{-85, 8}, 2.55f},
        {{150, 0}, -3.0f}, {{400, 0}, -3.0f}, {{-400, 0}, 3.0f},
    };
    // A swipe of 85 pixels aims 85 x 0.03 = 2.55 to the side, and 150 would give 4.5 but is held
    // at 3. The sign flips because positive x is the screen's left. Vertical travel adds nothing
    // to the aim, yet it counts toward the 80 pixels, so a straight swipe up or down is a stroke
    // to the centre.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.travel.x << "," << c.travel.y);
        MatchFixture match;
        match.Frames(1);
        match.player().powerbarSpeed = 0;
        match.Swipe({640, 300}, glm::vec2(640, 300) + c.travel);
        Opponent& o = match.opponent();
        EXPECT_NEAR(o.target.x, c.aimX, 1e-4f);
        // The aim moves the opponent sideways only; its depth stays as it was.
        EXPECT_EQ(o.target.z, o.transform().position().z);
        EXPECT_EQ(match.Anim("Player/Arrow Holder/Arrow").TriggerCount("Show"), 1);
    }
}

TEST(Player, RallyStrokeFreezesThenStrikesTheBall) {
    MatchFixture match;
    match.Frames(1);
    Player& p = match.player();
    Ball& b = IncomingBall(match);
    match.harness.input.Press({640, 300});
    match.Frames(1);
    EXPECT_TRUE(b.rb->isKinematic);  // the ball hangs in the air
    EXPECT_TRUE(p.canShoot);
    // The 100 pixels are past the 80 needed, so the stroke comes during the drag, without waiting
    // for a release.
    match.harness.input.Move({740, 300});
    match.Frames(1);
    EXPECT_FALSE(b.rb->isKinematic);
    EXPECT_TRUE(b.playerHit);
    EXPECT_NEAR(b.rb->velocity.y, p.upForce, 1e-3f);
    // The aim is sideways as well, so the part toward the opponent is a little less than the full
    // force; 0.9 leaves room for that.
    EXPECT_LT(b.rb->velocity.z, -p.force * 0.9f);
    EXPECT_EQ(match.Anim("Player").TriggerCount("Hit right"), 1);
    EXPECT_EQ(p.hitAudio->playCount(), 1);
    // The stroke starts the cool-down, during which no new touch is taken.
    EXPECT_FALSE(p.shoot);
}

TEST(Player, TouchThatNeverBecomesAStrokeLetsTheBallGoOn) {
    struct Case {
        const char* what;
        bool release;   // lifted before travelling far enough
        float holdFor;  // seconds held still first
    };
    // There are two ways out of a touch: lifting the finger too early, or holding it still until
    // the player gives up.
    const Case cases[] = {{"released too short", true, 0.1f}, {"held too long", false, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchFixture match;
        match.Frames(1);
        Player& p = match.player();
        Ball& b = IncomingBall(match);
        match.harness.input.Press({640, 300});
        match.Frames(1);
        EXPECT_TRUE(b.rb->isKinematic);
        // The position is copied so that the hanging ball can be compared with it after the hold.
        glm::vec3 held = b.transform().position();
        if (c.release) {
            match.Step(c.holdFor);
            EXPECT_EQ(b.transform().position(), held);
            // Ten pixels of travel are far below the 80 a stroke needs.
            match.harness.input.Release({650, 300});
            match.Frames(1);
            EXPECT_EQ(b.rb->velocity, p.startVelocity);  // exactly the flight it had
        } else {
            match.Step(c.holdFor);
            EXPECT_FALSE(p.canShoot);  // given up while still held
            // This drag of 260 pixels would be a stroke in a live touch. After the touch was given
            // up it must have no effect.
            match.harness.input.Move({900, 300});
            match.Frames(1);
        }
        EXPECT_FALSE(b.rb->isKinematic);
        EXPECT_FALSE(b.playerHit);
        // The ball still flies toward the player's end, so nothing has sent it back.
        EXPECT_GT(b.rb->velocity.z, 0.0f);
        EXPECT_EQ(match.Anim("Player").TriggerCount("Hit right"), 0);
    }
}

TEST(Player, ServeTouchReleasedTooShortKeepsTheBarRunning) {
    MatchFixture match;
    match.Frames(10);
    // Only 10 pixels are travelled, too few for a serve.
    match.Swipe({640, 300}, {650, 300});
    EXPECT_EQ(match.ball(), nullptr);
    EXPECT_TRUE(match.player().showBar);
    float fill = match.player().indicatorFill->fillAmount();
    match.Frames(5);
    // A different level a few frames later proves that the bar is moving, not merely visible.
    EXPECT_NE(match.player().indicatorFill->fillAmount(), fill);
}

TEST(Player, NoNewTouchDuringTheStrokeCoolDown) {
    struct Case {
        float after;
        bool accepted;
    };
    // The cool-down ends somewhere between 0.6 and 0.75 s after the stroke.
    const Case cases[] = {{0.3f, false}, {0.6f, false}, {0.75f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        MatchFixture match;
        match.Frames(1);
        match.PlayerServe(0.5f);
        // The first ball is remembered, because a second serve that is accepted replaces the
        // director's latest ball.
        engine::Ref<Ball> first = match.ball();
        // The first serve's swipe has already used three frames, so they are taken off the wait.
        match.Step(c.after - 3 / 60.0f);
        match.player().showBar = true;  // a second serve permission, to see whether a touch is taken
        match.Frames(1);
        match.PlayerServe(0.5f);
        EXPECT_EQ(match.ball() != first.Get(), c.accepted);
    }
}

TEST(Player, PowerBarRisesFasterAsItFillsAndCreepsNearTheTop) {
    struct Case {
        float fill;
        float delta;
        float factor;  // of frame time x bar speed
        bool maxEffect;
    };
    // The factor equals the fill level, but never falls below 0.2, as the case at 0.1 shows. Above
    // 0.95 a rising bar slows to an eighth, so 0.96 gives 0.12, while a falling one keeps its full
    // 0.96. The Max effect starts above 0.8 in both directions.
    const Case cases[] = {
        {0.1f, 1, 0.2f, false},  {0.5f, 1, 0.5f, false},      {0.8f, 1, 0.8f, false},    {0.81f, 1, 0.81f, true},
        {0.95f, 1, 0.95f, true}, {0.96f, 1, 0.96f / 8, true}, {0.96f, -1, -0.96f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << " " << c.delta);
        MatchFixture match;
        match.Frames(1);
        Player& p = match.player();
        // Level and direction are set by hand, so the single frame that follows starts from known
        // values.
        p.indicatorFill->SetFillAmount(c.fill);
        p.delta = c.delta;
        match.Frames(1);
        // This is the change in one frame at a factor of 1.
        float step = match.harness.step * p.powerbarSpeed;
        EXPECT_NEAR(p.indicatorFill->fillAmount() - c.fill, c.factor * step, 1e-5f);
        EXPECT_EQ(match.Anim("Canvas/Power Bar").TriggerCount("Max"), c.maxEffect ? 1 : 0);
    }
}

TEST(Player, PowerBarTurnsAtItsEnds) {
    MatchFixture match;
    match.Frames(1);
    Player& p = match.player();
    // The level starts just short of the upper turning point, because the bar creeps there and has
    // only three frames to reach it.
    p.indicatorFill->SetFillAmount(0.989f);
    match.Frames(3);
    EXPECT_EQ(p.delta, -1);
    // The bar is falling by now, so from here it soon reaches the lower end and turns upward.
    p.indicatorFill->SetFillAmount(0.031f);
    match.Frames(3);
    EXPECT_EQ(p.delta, 1);
}

TEST(Player, SwipeHintsOnlyInTheFirstMatchAndAtMostThree) {
    // A stored match number of 0 means the first match; with 1 the hints must stay away.
    for (int storedMatch : {0, 1}) {
        SCOPED_TRACE(storedMatch);
        MatchFixture match("Match", {{GameKeys::Match, storedMatch}});
        match.Frames(10);
        EXPECT_TRUE(match.player().circleShown());
        EXPECT_EQ(match.Anim("Canvas/Swipe Label").TriggerCount("Play"), 0);  // none while serving
        match.player().showBar = false;
        // Five balls come into reach, two more than the number of hints allowed.
        for (int i = 0; i < 5; ++i) {
            Ball& b = match.BallAt({0, 1.2f, 6.5f}, {0, 0, 0}, false);
            b.rb->isKinematic = true;
            // Two frames in reach let the player notice this ball as a new arrival.
            match.Frames(2);
            b.transform().SetPosition({0, 1.2f, -5});  // out of reach again
            match.Frames(2);
        }
        // The first match stops at 3 hints out of 5 chances; a later match shows none.
        EXPECT_EQ(match.Anim("Canvas/Swipe Label").TriggerCount("Play"), storedMatch == 0 ? 3 : 0);
    }
}

TEST(Player, StandsStillWhileTheBallIsInReach) {
    MatchFixture match;
    match.Frames(1);
    Player& p = match.player();
    p.showBar = false;
    Ball& b = match.BallAt({0, 1.2f, 6.5f}, {0, 0, 0}, false);
    // The ball hangs in reach for as long as the test needs it there.
    b.rb->isKinematic = true;
    glm::vec3 start = p.transform().position();
    // The target is 2 units to the side, so the character has a reason to walk and only the ball
    // holds it back.
    p.SetTarget({2, 0, start.z});
    match.Frames(30);
    EXPECT_TRUE(p.circleShown());
    EXPECT_EQ(p.transform().position(), start);
    // Once the ball is out of reach, the character is free to walk to the target it was given
    // before.
    b.transform().SetPosition({0, 1.2f, -5});
    match.Frames(10);
    EXPECT_FALSE(p.circleShown());
    EXPECT_GT(p.transform().position().x, start.x + 0.5f);
    EXPECT_TRUE(match.Anim("Player").GetBool("Moving"));
    EXPECT_FALSE(match.Anim("Player").GetBool("Right"));  // toward positive x is the screen's left
    match.Frames(30);
    // The walk counts as finished a little before the exact target, hence the tolerance.
    EXPECT_NEAR(p.transform().position().x, 2.0f, 0.11f);
    EXPECT_FALSE(match.Anim("Player").GetBool("Moving"));
}

TEST(Player, WithoutATargetTheCharacterNeitherWalksNorTurns) {
    MatchFixture match;
    match.Frames(1);
    Player& p = match.player();
    // With the serve out of the way and no ball in play, nothing but a target could move the
    // character.
    p.showBar = false;
    glm::quat rotation = p.transform().rotation();
    glm::vec3 position = p.transform().position();
    match.Frames(30);
    EXPECT_EQ(p.transform().position(), position);
    EXPECT_EQ(p.transform().rotation(), rotation);
}

TEST(Player, FirstStrokeOpensTheMatchView) {
    // The stored tournament counts from 0, so 2 is shown as number 3.
    MatchFixture match("Match", {{GameKeys::Tournament, 2}});
    match.Frames(1);
    // Before the first stroke the camera movement, the game panel and the scores are all off.
    EXPECT_FALSE(match.camera().enabled());
    EXPECT_FALSE(match.Find("Canvas/Game Panel")->activeSelf());
    EXPECT_FALSE(match.Find("Canvas/Score Texts")->activeSelf());
    EXPECT_EQ(match.Find("Canvas/Match Label")->GetComponent<engine::Text>()->text, "Tournament #3");
    // The serve alone has to switch the view; nothing else is touched between the two groups of
    // checks.
    match.PlayerServe(0.5f);
    EXPECT_TRUE(match.camera().enabled());
    EXPECT_EQ(match.Anim("Canvas/Start Panel").TriggerCount("Hide"), 1);
    EXPECT_TRUE(match.Find("Canvas/Game Panel")->activeSelf());
    EXPECT_TRUE(match.Find("Canvas/Score Texts")->activeSelf());
    EXPECT_FALSE(match.Find("Canvas/Match Label")->activeSelf());
}

TEST(Player, RacketBreaksOnStrokesThatCanReachTheBonusCap) {
    struct Case {
        int bonusMax, diamonds;
        bool breaks;
    };
    // The racket breaks from two diamonds above the stored maximum: at 2 for a maximum of 0, and
    // at 4 for a maximum of 2.
    const Case cases[] = {{0, 1, false}, {0, 2, true}, {0, 3, true}, {2, 3, false}, {2, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bonusMax << " " << c.diamonds);
        MatchFixture match("Bonus", {{GameKeys::BonusMax, c.bonusMax}});
        match.Frames(1);
        // The diamonds are set before the serve, because the stroke itself decides whether the
        // racket breaks.
        match.director().bonusDiamonds = c.diamonds;
        match.PlayerServe(0.5f);
        // The whole racket disappears exactly when the broken one appears.
        EXPECT_EQ(!match.Find("Player/Character/Racket")->activeSelf(), c.breaks);
        EXPECT_EQ(match.Count("BrokenRacket"), c.breaks ? 1 : 0);
    }
}

TEST(Player, ServeQualityTextByBand) {
    struct Case {
        float value;
        int band;  // -1: nothing shown
    };
    // Scene bands start above 0.3, 0.6 and 0.95 (the diamond's level).
    const Case cases[] = {{0.2f, -1}, {0.3f, -1}, {0.31f, 0},  {0.5f, 0}, {0.6f, 0},
                          {0.61f, 1}, {0.95f, 1}, {0.951f, 2}, {1.0f, 2}};
    // The limits are exclusive, so 0.6 still belongs to band 0 and 0.61 to band 1. At 0.3 or below
    // no band applies and nothing is shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        MatchFixture match;
        match.Frames(1);
        auto* praise = match.Find("Canvas/Encouraging Text")->GetComponent<EncouragingText>();
        // The bands are indexed below, so a different number of them must end the test here.
        ASSERT_EQ(praise->states.size(), 3u);
        EXPECT_EQ(praise->StateFor(c.value), c.band);
        praise->ShowText(c.value);
        EXPECT_EQ(praise->anim->GetBool("Show"), c.band >= 0);
        if (c.band < 0) continue;
        const TextState& band = praise->states[size_t(c.band)];
        // A band holds several texts and any of them may be picked, so the label only has to match
        // one.
        EXPECT_NE(std::find(band.texts.begin(), band.texts.end(), praise->label->text), band.texts.end());
        EXPECT_EQ(praise->label->color, band.color);
        // Three frames beyond the duration are enough for the text to be hidden again.
        match.Step(praise->duration + 0.05f);
        EXPECT_FALSE(praise->anim->GetBool("Show"));
    }
}

TEST(Player, BandsOutOfOrderPickTheLastQualifyingOne) {
    MatchFixture match;
    match.Frames(1);
    auto* praise = match.Find("Canvas/Encouraging Text")->GetComponent<EncouragingText>();
    // The higher limit comes first here. A value of 0.7 passes both 0.5 and 0.1 and still gets
    // index 1, since the position in the list decides and not the height of the limit.
    praise->states = {{{"a"}, {}, 0.5f}, {{"b"}, {}, 0.1f}};
    EXPECT_EQ(praise->StateFor(0.7f), 1);
    EXPECT_EQ(praise->StateFor(0.3f), 1);
    EXPECT_EQ(praise->StateFor(0.05f), -1);
}

TEST(Player, AsThePausePanelAppearsATouchStrikesNothing) {
    // The panel shows for a moment before time stands still; the game runs meanwhile.
    MatchFixture match;
    match.Frames(1);
    // The ball is in reach before the pause, so an accepted swipe would strike it.
    Ball& incoming = IncomingBall(match);
    match.director().Pause();
    match.Frames(1);
    // The case is only meaningful while the clock still runs; with time stopped the test would
    // prove nothing about this moment.
    ASSERT_NE(engine::Time::timeScale(), 0.0f);
    // The swipe covers 120 pixels, enough for a stroke in normal play.
    match.Swipe({640, 300}, {760, 300});
    EXPECT_FALSE(incoming.playerHit) << "a swipe on the pause panel struck the ball";
    EXPECT_FALSE(incoming.rb->isKinematic) << "a touch on the pause panel froze the ball";
    EXPECT_EQ(match.Anim("Player").TriggerCount("Hit right"), 0);
    EXPECT_FALSE(match.player().canShoot);
}

TEST(Player, WhilePausedNoTouchServesStrikesOrDrawsATrail) {
    struct Case {
        const char* what;
        bool rally;  // a ball in reach; else the player's serve is due
    };
    for (Case c : {Case{"serve due", false}, Case{"ball in reach", true}}) {
        SCOPED_TRACE(c.what);
        MatchFixture match;
        match.Frames(1);
        Player& p = match.player();
        // With no rally there is no ball at all, and the null pointer then serves as the expected
        // latest ball.
        Ball* incoming = c.rally ? &IncomingBall(match) : nullptr;
        if (!c.rally) {
            ASSERT_TRUE(p.showBar);
        }
        auto* trail = engine::FindObjectOfType<FingerTrail>();
        ASSERT_NE(trail, nullptr);
        auto trailShown = [&] {
            int n = 0;
            for (auto& s : trail->sprites) n += s->entity().activeSelf();
            return n;
        };
        match.director().Pause();
        // The clock stops a moment after the pause is asked for; half a second is enough for it to
        // reach zero.
        match.Step(0.5f);
        ASSERT_EQ(engine::Time::timeScale(), 0.0f);
        // The velocity is taken once time has stopped, so a later difference can only come from
        // the touches.
        const glm::vec3 flight = incoming ? incoming->rb->velocity : glm::vec3(0);

        // A swipe, and a touch held and dragged over several frames.
        match.Swipe({640, 300}, {760, 420});
        // This touch stays down over several frames, which would draw a trail and freeze the ball
        // if it reached the game.
        match.harness.input.Press({640, 300});
        match.Frames(2);
        EXPECT_EQ(trailShown(), 0) << "a finger trail while paused";
        // A drag of 160 pixels is twice what a stroke needs.
        match.harness.input.Move({800, 300});
        match.Frames(2);
        match.harness.input.Release({800, 300});
        match.Frames(1);
        EXPECT_FALSE(p.canShoot);
        EXPECT_EQ(trailShown(), 0);
        // In the serve case both sides are null, so this also catches a serve made during the
        // pause.
        EXPECT_EQ(match.ball(), incoming) << "a ball was served while paused";
        if (incoming) {
            EXPECT_FALSE(incoming->rb->isKinematic) << "a touch froze the ball while paused";
            EXPECT_FALSE(incoming->playerHit);
            EXPECT_EQ(incoming->rb->velocity, flight) << "the ball will not fly on as it came";
        }

        match.director().Pause();  // the resume button
        match.Step(0.5f);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // The same ball after resuming means no touch was kept back and turned into a serve later.
        EXPECT_EQ(match.ball(), incoming);
        EXPECT_EQ(match.Anim("Player").TriggerCount("Serve") + match.Anim("Player").TriggerCount("Power serve"), 0);
        EXPECT_EQ(match.Anim("Player").TriggerCount("Hit right"), 0);
        if (incoming) {
            EXPECT_FALSE(incoming->playerHit);
            // Positive z is toward the player, the way the ball was flying before the pause.
            EXPECT_GT(incoming->rb->velocity.z, 0.0f) << "the ball was sent back";
        } else {
            // Once resumed, the touch is the player's again.
            match.PlayerServe(0.5f);
            EXPECT_NE(match.ball(), nullptr);
        }
    }
}
