/*
 * Checks how the stands are filled and how the spectators answer a point. The spawner settles its
 * chance while the scene loads but seats people only in the first frame, so a test that wants
 * another crowd changes the spawner between building the match and running that frame. One seat in
 * `visitorChance` stays empty on average, which makes 1 an empty stand and a huge number a full
 * one. Seats are drawn at random, so the tests check shares and ranges instead of exact places.
 */
#include "MatchFixture.h"
#include "engine/presentation/Renderer.h"
#include "game/Visitor.h"
#include "game/VisitorSpawner.h"
#include "meta/GameKeys.h"
#include <gtest/gtest.h>

namespace {
// Looks the spawner up afresh on each call, so it follows the current match; the scene must
// contain one, as the result is dereferenced unchecked.
VisitorSpawner& Crowd() { return *engine::FindObjectOfType<VisitorSpawner>(); }
// Odd rows have one seat fewer than even ones: three rows with `numRow` 10 give 10 + 9 + 10 = 29.
int Seats(const VisitorSpawner& s) {
    int n = 0;
    for (size_t r = 0; r < s.rows.size(); ++r) n += r % 2 == 0 ? s.numRow : s.numRow - 1;
    return n;
}
}  // namespace

TEST(Crowd, LaterMatchesOfATournamentFillTheStands) {
    struct Case {
        int matchNumber;
        int chance;
        double share;
    };
    // The share is 1 - 1/chance: a chance of 4 leaves a quarter of the seats empty.
    const Case cases[] = {{0, 2, 1.0 / 2}, {1, 4, 3.0 / 4}, {2, 6, 5.0 / 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matchNumber);
        int taken = 0, seats = 0;
        // Ten crowds are pooled to bring the random share within the tolerance, and fixed seeds
        // make the result repeatable.
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            MatchFixture match("Match", {{GameKeys::TournamentMatchNumber, c.matchNumber}}, seed);
            EXPECT_EQ(Crowd().visitorChance, c.chance);
            match.Frames(1);
            taken += int(Crowd().anims.size());
            seats += Seats(Crowd());
        }
        EXPECT_NEAR(double(taken) / seats, c.share, 0.07);
    }
}

TEST(Crowd, SpectatorsAreDressedAndChildrenAreRaisedAndSmaller) {
    MatchFixture match;
    match.Frames(1);
    VisitorSpawner& s = Crowd();
    auto visitors = engine::FindObjectsOfType<Visitor>();
    ASSERT_FALSE(visitors.empty());
    int kids = 0, hats = 0;
    for (Visitor* v : visitors) {
        glm::vec3 p = v->transform().position();
        // Nothing marks a child except its scale, so an x scale below 1 serves as the test.
        bool kid = v->transform().localScale().x < 1;
        kids += kid;
        if (kid) {
            EXPECT_FLOAT_EQ(v->transform().localScale().y, s.kidSize);
        }
        // Some row's seat height, raised for a child.
        bool onARow = false;
        for (auto& row : s.rows)
            onARow |= std::fabs(p.y - (row->position().y + (kid ? s.kidOffset : 0))) < 1e-4f &&
                      std::fabs(p.z - row->position().z) < 1e-4f;
        EXPECT_TRUE(onARow);
        const auto& slots = v->rend->sharedMaterials();
        // Slots 0 and 3 are read below, so a shorter list has to stop the test here.
        ASSERT_GE(slots.size(), 4u);
        EXPECT_NE(std::find(s.pants.begin(), s.pants.end(), slots[0]), s.pants.end());
        EXPECT_NE(std::find(s.shoes.begin(), s.shoes.end(), slots[3]), s.shoes.end());
        hats += v->hat->activeSelf();
        int type = v->anim->GetInteger("Type");
        EXPECT_TRUE(type >= 0 && type <= 4);
        EXPECT_TRUE(v->anim->speed >= 0.75f && v->anim->speed <= 1.2f);
    }
    EXPECT_GT(kids, 0);
    EXPECT_LT(kids, int(visitors.size()));
    EXPECT_GT(hats, 0);
    // Integer division: of 41 visitors at most 20 may wear a hat.
    EXPECT_LT(hats, int(visitors.size()) / 2 + 1);
}

TEST(Crowd, OddRowsStayEmptyWithOneSeatARow) {
    MatchFixture match;
    VisitorSpawner& s = Crowd();
    s.numRow = 1;
    s.visitorChance = 1000000;  // every seat taken
    match.Frames(1);
    // Even rows have one seat and odd rows none, so the count is half the rows, rounded up: five
    // rows give 3.
    EXPECT_EQ(s.anims.size(), (s.rows.size() + 1) / 2);
}

TEST(Crowd, CheersAndDespairsWithARandomVariant) {
    MatchFixture match;
    match.Frames(1);
    VisitorSpawner& s = Crowd();
    s.Cheer();
    s.Disbelief();
    for (auto& a : s.anims) {
        float cheer = a->GetFloat("CheeringType"), sad = a->GetFloat("SadType");
        EXPECT_TRUE(cheer == 0 || cheer == 0.5f || cheer == 1);
        EXPECT_TRUE(sad == 0 || sad == 0.5f || sad == 1);
        EXPECT_EQ(a->TriggerCount("Cheer"), 1);
        EXPECT_EQ(a->TriggerCount("Sad"), 1);
    }
}

TEST(Crowd, EmptyStandsTakeCheersQuietly) {
    MatchFixture match;
    Crowd().visitorChance = 1;  // no seat taken
    match.Frames(1);
    EXPECT_TRUE(Crowd().anims.empty());
    Crowd().Cheer();
    Crowd().Disbelief();
    // A point makes the director call on the crowd itself; the step is long enough for that
    // gesture to come up with nobody seated.
    match.director().WinPoint();
    match.Step(2.0f);
}

TEST(Crowd, ThePointDecidesTheGesture) {
    for (bool won : {true, false}) {
        MatchFixture match;
        match.Frames(1);
        if (won) match.director().WinPoint();
        else match.director().LosePoint();
        match.Step(1.5f);
        ASSERT_FALSE(Crowd().anims.empty());
        EXPECT_EQ(Crowd().anims[0]->TriggerCount("Cheer"), won ? 1 : 0);
        EXPECT_EQ(Crowd().anims[0]->TriggerCount("Sad"), won ? 0 : 1);
    }
}
