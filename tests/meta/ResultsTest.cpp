/*
 * Plays the results scene from the end of a match to the request for the next scene. Results
 * stores the prefs, hands over the outcome, loads the scene and runs one frame, by which time the
 * counters and the bracket have been written to PlayerPrefs. Tests then read those keys, or tap
 * and step time to follow the reveal of the bracket, the marker and the way out. Load requests are
 * recorded and not followed, so the scene can still be examined after it has asked to leave. Times
 * matter here: each tap also costs two frames.
 */
#include "MetaFixture.h"
#include "engine/core/Load.h"
#include "engine/presentation/AnimationController.h"
#include "engine/presentation/RenderTexture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "meta/DanceScene.h"
#include "meta/GameKeys.h"
#include "meta/MatchInfo.h"
#include "meta/ModifyOutfit.h"
#include <climits>
#include <gtest/gtest.h>

using engine::PlayerPrefs;

namespace {

int Key(const std::string& k) { return PlayerPrefs::GetInt(k); }

// The results scene after a match, through its first step.
struct Results {
    // The outcome must be handed over before the load, because the scene takes it up when it
    // starts. If the load fails, `scene` stays null, and Filled must not be called.
    MetaFixture f;
    DanceScene* scene = nullptr;
    Results(bool won, MetaFixture::Prefs prefs, uint64_t seed = 1) : f(std::move(prefs), seed) {
        f.HandOver(won);
        if (f.Load("Dance scene")) scene = engine::FindObjectOfType<DanceScene>();
        f.Frames(1);
    }
    // Which of the six bracket slots show a picture.
    std::vector<bool> Filled() const {
        std::vector<bool> out;
        for (auto& image : scene->images) out.push_back(image->texture != nullptr);
        return out;
    }
};

}  // namespace

// A win moves the next opponent on by one, from 10 to 11. A loss takes back the wins of this
// tournament, so from 10 it falls to 10, 9 or 8 after 0, 1 or 2 wins, and the win count returns to
// 0. The third win also resets that count, raises the tournament from 4 to 5 and earns the cup.
TEST(Results, TournamentStateFollowsTheTableRowByRow) {
    struct Row {
        int wins;  // "Tournament Match Number" before
        bool won;
        int match, tournament, wins2;  // after
        bool cup;
        const char* title;
    };
    // Tournament 4, next opponent 10.
    const Row rows[] = {
        {0, true, 11, 4, 1, false, "Winner"}, {0, false, 10, 4, 0, false, "Keep trying!"},
        {1, true, 11, 4, 2, false, "Winner"}, {1, false, 9, 4, 0, false, "Keep trying!"},
        {2, true, 11, 5, 0, true, "Winner"},  {2, false, 8, 4, 0, false, "Keep trying!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.wins) + (r.won ? " won" : " lost"));
        // Opponent 1 starts at 77, a value no row would write, so finding 10 there later proves
        // that a new bracket was drawn and finding anything else proves that it was not.
        Results s(r.won, {{GameKeys::Tournament, 4},
                          {GameKeys::TournamentMatchNumber, r.wins},
                          {GameKeys::Match, 10},
                          {GameKeys::Opponent(1), 77}});
        ASSERT_TRUE(s.scene);
        EXPECT_EQ(Key(GameKeys::Match), r.match);
        EXPECT_EQ(Key(GameKeys::Tournament), r.tournament);
        EXPECT_EQ(Key(GameKeys::TournamentMatchNumber), r.wins2);
        EXPECT_EQ(s.scene->wonTournament, r.cup);
        EXPECT_EQ(s.scene->title->text, r.title);
        EXPECT_EQ(s.scene->titleAnim->GetBool("Won"), r.won);
        EXPECT_EQ(s.scene->score->text, "8 - 3");
        // A bracket is drawn only at the first win of a tournament.
        EXPECT_EQ(Key(GameKeys::Opponent(1)) == 10, r.won && r.wins == 0);
        EXPECT_EQ(engine::FindObjectOfType<MatchInfo>(true), nullptr) << "the carrier outlived the results scene";
    }
}

// The draw depends on the seed, so the rules are checked over twelve of them. With the match at 6,
// the bracket must hold outfit 6 in slot 1, 7 at the player's second opponent and 8 at the last
// one.
TEST(Results, TheBracketLetsThePlayerMeetTheNextThreeOutfits) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Results s(true, {{GameKeys::Match, 6}}, seed);
        const int second = Key(GameKeys::MiddleLayerPlayerOpponent);
        const int top = Key(GameKeys::MiddleLayerTopCharacter), bottom = Key(GameKeys::MiddleLayerBottomCharacter);
        const int winner = Key(GameKeys::MiddleLayerWinner);
        ASSERT_TRUE(second == 2 || second == 3);
        ASSERT_TRUE(top == 4 || top == 5);
        ASSERT_TRUE(bottom == 6 || bottom == 7);
        ASSERT_TRUE(winner == 0 || winner == 1);
        EXPECT_EQ(Key(GameKeys::Opponent(1)), 6);
        EXPECT_EQ(Key(GameKeys::Opponent(second)), 7);
        // The last opponent comes from the middle-layer winner: 0 picks the top character and 1
        // the bottom one. With winner 0 and top 5, for example, slot 5 must hold 8.
        EXPECT_EQ(Key(GameKeys::Opponent(winner == 0 ? top : bottom)), 8);
        for (int slot = 2; slot <= 7; ++slot) {
            EXPECT_GE(Key(GameKeys::Opponent(slot)), 0);
            EXPECT_LT(Key(GameKeys::Opponent(slot)), 200);
        }
        // Model 1 wears the outfit just beaten.
        auto& model = *s.scene->characters[1];
        ASSERT_TRUE(model.outfit);
        EXPECT_EQ(model.outfit->shirt->name, engine::Load<Outfit>("Outfit_6")->shirt->name);
    }
}

TEST(Results, TheBracketIsRevealedStepByStep) {
    // revealDelay is 0.4 s in the scene; times are from the tap that continues.
    struct Case {
        int winsBefore;
        std::vector<std::pair<float, std::vector<bool>>> at;
        int from, to;            // the marker's places
        std::vector<bool> last;  // once the marker moves
    };
    // Samples sit on either side of each expected change. After a first win the pictures come at
    // 2, 3 and 4 delays, that is 0.8, 1.2 and 1.6 s, and the fourth comes with the marker. After a
    // second win four are there from the start, and the others follow at 0.4 and 0.8 s.
    const Case cases[] = {
        {0,
         {{0.7f, {0, 0, 0, 0, 0, 0}},
          {0.9f, {1, 0, 0, 0, 0, 0}},
          {1.3f, {1, 1, 0, 0, 0, 0}},
          {1.7f, {1, 1, 1, 0, 0, 0}},
          {1.95f, {1, 1, 1, 0, 0, 0}}},
         0,
         1,
         {1, 1, 1, 1, 0, 0}},
        {1,
         {{0.05f, {1, 1, 1, 1, 0, 0}}, {0.35f, {1, 1, 1, 1, 0, 0}}, {0.5f, {1, 1, 1, 1, 1, 0}}, {0.9f, {1, 1, 1, 1, 1, 1}}},
         1,
         2,
         {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winsBefore);
        Results s(true, {{GameKeys::TournamentMatchNumber, c.winsBefore}});
        s.f.Tap();
        float elapsed = 0;
        for (auto& [time, filled] : c.at) {
            // The table holds times since the tap, while Step takes a length, so only the
            // difference is run: going from 0.7 to 0.9 steps 0.2 s.
            s.f.Step(time - elapsed);
            elapsed = time;
            std::vector<bool> want(filled.begin(), filled.end());
            EXPECT_EQ(s.Filled(), want) << "at " << time << " s";
        }
        EXPECT_EQ(s.scene->images[0]->texture, s.scene->characterTextures[0]);
        // The marker starts on once the reveal's wait (5 delays) is over.
        EXPECT_EQ(s.scene->playerIndicator->position(), s.scene->targets[size_t(c.from)]->position());
        // Brings the total to 2.2 s, just past the wait of 5 times 0.4 s, so the marker is caught
        // soon after it sets off.
        s.f.Step(2.2f - elapsed);
        EXPECT_EQ(s.Filled(), c.last);
        EXPECT_EQ(s.scene->indicatorTarget, s.scene->targets[size_t(c.to)]->position());
        EXPECT_NE(s.scene->playerIndicator->position(), s.scene->targets[size_t(c.from)]->position())
            << "the marker did not move on";
    }
}

TEST(Results, TapsDuringTheRevealStayAndAfterItLeave) {
    Results s(true, {});
    // The hint to tap shows only while a tap does something.
    engine::Entity* hint = s.f.Find("Canvas/Tournament Info/Tournament Group/Tap Label");
    ASSERT_NE(hint, nullptr);
    s.f.Tap();  // continues
    // Six steps of 0.25 s make 1.5 s, and the taps add a few frames, which together stay short of
    // the 2 s wait. The further 0.5 s below carries the scene past it.
    for (int i = 0; i < 6; ++i) {
        s.f.Step(0.25f);
        s.f.Tap();
        EXPECT_FALSE(hint->activeInHierarchy()) << "the hint shows while taps are ignored";
    }
    EXPECT_FALSE(s.scene->moveIndicator);
    EXPECT_TRUE(s.f.loadRequests.empty());
    s.f.Step(0.5f);
    ASSERT_TRUE(s.scene->moveIndicator);
    EXPECT_TRUE(hint->activeInHierarchy());
    s.f.Tap();
    EXPECT_EQ(s.scene->transition->TriggerCount("transition"), 1);
    EXPECT_TRUE(s.f.loadRequests.empty()) << "left before the transition";
    // The tap starts the transition at once, but the load request follows only after a short
    // delay, which this step outlasts.
    s.f.Step(0.3f);
    EXPECT_EQ(s.f.loadRequests, std::vector<std::string>{"Match"});
}

TEST(Results, ALossLeavesAtTheFirstTapOrAFullBar) {
    {
        Results s(false, {});
        s.f.Tap();
        EXPECT_EQ(s.f.loadRequests, std::vector<std::string>{"Match"});
        EXPECT_EQ(s.scene->transition->TriggerCount("transition"), 0);
        EXPECT_FALSE(s.scene->tournamentInfo->activeSelf());
    }
    {
        Results s(false, {});
        // The first sample falls a little before the bar is full and the second step ends about
        // 0.1 s after it, so both leaving early and never leaving would be noticed.
        s.f.Step(s.scene->duration - 0.2f);
        EXPECT_TRUE(s.f.loadRequests.empty());
        s.f.Step(0.3f);
        EXPECT_EQ(s.f.loadRequests, std::vector<std::string>{"Match"});
    }
}

TEST(Results, AWonTournamentShowsItsCupAndOnlyTheBonusButtonLeaves) {
    // Two wins are already stored, so this win is the third and takes the tournament.
    Results s(true, {{GameKeys::Tournament, 6}, {GameKeys::TournamentMatchNumber, 2}});
    s.f.Tap();
    EXPECT_TRUE(s.scene->tournamentInfo->activeSelf());
    EXPECT_FLOAT_EQ(s.scene->tournamentGroup->alpha, 0);
    EXPECT_FLOAT_EQ(s.scene->cupGroup->alpha, 1);
    ASSERT_TRUE(s.scene->bonusButton->activeSelf());
    // Five seconds of tapping is well beyond the 2 s after which a tap would leave an ordinary
    // bracket.
    for (int i = 0; i < 5; ++i) {
        s.f.Step(1);
        s.f.Tap();
    }
    EXPECT_TRUE(s.f.loadRequests.empty());
    EXPECT_FALSE(s.scene->moveIndicator);
    EXPECT_FALSE(s.f.Find("Canvas/Tournament Info/Tournament Group/Tap Label")->activeInHierarchy());
    // The cup of the tournament just won, the seventh: 6 mod 5 cups.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.f.Find("Cups/Cup " + std::to_string(i))->activeSelf(), i == 1) << i;
    ASSERT_TRUE(s.scene->bonusButton->GetComponent<engine::Button>()->Click());
    s.f.Step(0.3f);
    EXPECT_EQ(s.f.loadRequests, std::vector<std::string>{"Bonus"});
}

TEST(Results, TournamentNamesComeRoundAgainWhileTheLabelCountsOn) {
    // Stored tournaments count from 0 and there are five names: 5 mod 5 gives name 0 again, while
    // the label shows 5 + 1.
    Results s(true, {{GameKeys::Tournament, 5}});
    ASSERT_EQ(s.scene->tournamentNames.size(), 5u);
    EXPECT_EQ(s.scene->tournamentTitle->text, s.scene->tournamentNames[0].name);
    EXPECT_EQ(s.scene->tournamentTitle->color, s.scene->tournamentNames[0].textColor);
    EXPECT_FLOAT_EQ(s.scene->tournamentTitle->shadowColor.a, 0.5f);
    EXPECT_EQ(s.scene->tournamentSmallLabel->text, "Tournament #6");
}

TEST(Results, WithoutAResultTheSceneBehavesAsAfterAWin) {
    // HandOver is not called, so the scene finds no MatchInfo and both counters go from 0 to 1 as
    // for a win.
    MetaFixture f;
    ASSERT_TRUE(f.Load("Dance scene"));
    f.Frames(1);
    auto* scene = engine::FindObjectOfType<DanceScene>();
    EXPECT_TRUE(scene->won);
    EXPECT_EQ(scene->title->text, "Winner");
    EXPECT_EQ(Key(GameKeys::Match), 1);
    EXPECT_EQ(Key(GameKeys::TournamentMatchNumber), 1);
}

// Each case pushes a counter past the range of int, where plain arithmetic would overflow, and
// expects it to be held at the end instead. A loss at match 1 with INT_MIN wins is the odd one:
// taking away a negative count adds to it, and 1 + 2147483648 is held at INT_MAX.
TEST(Results, CountersSetByHandToTheEndsOfIntStopThere) {
    struct Case {
        const char* what;
        bool won;
        MetaFixture::Prefs prefs;
        MetaFixture::Prefs after;
    };
    const Case cases[] = {
        {"a win at the largest match",
         true,
         {{GameKeys::Match, INT_MAX}},
         {{GameKeys::Match, INT_MAX}, {GameKeys::TournamentMatchNumber, 1}, {GameKeys::Opponent(1), INT_MAX}}},
        {"a win at the largest match number",
         true,
         {{GameKeys::TournamentMatchNumber, INT_MAX}, {GameKeys::Match, 4}},
         {{GameKeys::TournamentMatchNumber, INT_MAX}, {GameKeys::Match, 5}, {GameKeys::Tournament, 0}}},
        {"the third win at the largest tournament",
         true,
         {{GameKeys::Tournament, INT_MAX}, {GameKeys::TournamentMatchNumber, 2}},
         {{GameKeys::Tournament, INT_MAX}, {GameKeys::TournamentMatchNumber, 0}}},
        {"a loss at the smallest match",
         false,
         {{GameKeys::Match, INT_MIN}, {GameKeys::TournamentMatchNumber, 2}},
         {{GameKeys::Match, INT_MIN}, {GameKeys::TournamentMatchNumber, 0}}},
        {"a loss at the smallest match number",
         false,
         {{GameKeys::Match, 1}, {GameKeys::TournamentMatchNumber, INT_MIN}},
         {{GameKeys::Match, INT_MAX}, {GameKeys::TournamentMatchNumber, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Results s(c.won, c.prefs);
        ASSERT_NE(s.scene, nullptr);
        for (auto& [key, value] : c.after) EXPECT_EQ(Key(key), value) << key;
        // The bracket's opponents of a new tournament follow the match, held at the end too.
        if (c.won && Key(GameKeys::TournamentMatchNumber) == 1) {
            const int final = Key(GameKeys::MiddleLayerWinner) == 0 ? Key(GameKeys::MiddleLayerTopCharacter)
                                                                    : Key(GameKeys::MiddleLayerBottomCharacter);
            EXPECT_EQ(Key(GameKeys::Opponent(final)), INT_MAX);
        }
        // The rest of the scene runs as usual: the reveal, or the leaving.
        s.f.Tap();
        // Three seconds outlast the reveal's wait, so the next tap falls where taps leave the
        // scene.
        s.f.Step(3);
        s.f.Tap();
        s.f.Step(0.5f);
    }
    // The label normally shows the stored number plus 1; here the sum is held at INT_MAX as well.
    Results s(true, {{GameKeys::Tournament, INT_MAX}});
    EXPECT_EQ(s.f.Get<engine::Text>("Canvas/Tournament Info/Tournament Group/Small Label").text, "Tournament #2147483647");
}
