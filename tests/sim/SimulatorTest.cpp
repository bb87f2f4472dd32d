/*
 * Runs batches of simulated matches and checks the JSON report they produce: scoring and serving
 * within a match, repeatability by seed, the effect of skill, and progress through tournaments.
 * The tests share one helper that builds a simulator from a match count, a seed and a skill. Bonus
 * games appear in the same list as matches, so tests about match rules have to tell them apart by
 * scene.
 */
#include "engine/core/Log.h"
#include "app/TypeRegistration.h"
#include "sim/MatchSimulator.h"
#include <gtest/gtest.h>

namespace {

nlohmann::ordered_json Simulate(int matches, uint64_t seed, double skill) {
    static bool registered = [] {
        RegisterAllTypes();
        engine::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)registered;
    MatchSimulator::Options options;
    options.matches = matches;
    options.seed = seed;
    options.skill = skill;
    MatchSimulator simulator(options);
    auto run = simulator.Run();
    EXPECT_TRUE(run.ok()) << run.error();
    // The report is returned by value because the simulator ends with this function. It is
    // returned after a failed run too, which the check above has then already marked.
    return simulator.report();
}

}  // namespace

TEST(Simulator, EveryMatchEndsAtEightPointsForOneSide) {
    auto report = Simulate(20, 1, 0.8);
    int matches = 0;
    for (auto& m : report["matches"]) {
        // Bonus games end on diamonds, not points.
        if (m["scene"] == "Bonus") continue;
        ++matches;
        int p = m["playerPoints"], o = m["opponentPoints"];
        // Exactly one side must stand at 8: both 8 - 8 and 7 - 6 fail.
        EXPECT_TRUE((p == 8) != (o == 8)) << m.dump();
        EXPECT_LT(std::min(p, o), 8);
        // Each point played leaves one entry, so a match ending 8 - 5 has 13 entries and the text
        // "8 - 5".
        EXPECT_EQ(m["points"].size(), size_t(p + o));
        EXPECT_EQ(m["scoreText"], std::to_string(p) + " - " + std::to_string(o));
        EXPECT_EQ(m["won"].get<bool>(), p == 8);
        // The player serves first, then the serve alternates.
        ASSERT_FALSE(m["servers"].empty());
        EXPECT_EQ(m["servers"][0], "player");
        for (size_t i = 1; i < m["servers"].size(); ++i) EXPECT_NE(m["servers"][i], m["servers"][i - 1]) << m.dump();
    }
    // Bonus games come on top of the number of matches asked for.
    EXPECT_EQ(matches, 20);
}

TEST(Simulator, OneSeedGivesOneReport) {
    auto a = Simulate(2, 5, 0.6), b = Simulate(2, 5, 0.6);
    // Elapsed real time differs from run to run, so it is dropped before the texts are compared.
    // The json type keeps insertion order, so the order of the fields has to repeat as well.
    a.erase("wallSeconds");
    b.erase("wallSeconds");
    EXPECT_EQ(a.dump(), b.dump());
    auto c = Simulate(2, 6, 0.6);
    c.erase("wallSeconds");
    EXPECT_NE(a.dump(), c.dump());
}

TEST(Simulator, SkillWinsPoints) {
    // Both runs share a seed, which leaves skill as the only option that differs.
    auto strong = Simulate(3, 11, 1.0), weak = Simulate(3, 11, 0.0);
    auto won = [](const nlohmann::ordered_json& r) {
        int n = 0;
        for (auto& m : r["matches"]) n += m["playerPoints"].get<int>();
        return n;
    };
    EXPECT_GT(won(strong), won(weak));
}

TEST(Simulator, TournamentsAdvanceAndRestartAsTheTableSays) {
    auto report = Simulate(12, 3, 0.8);
    const auto& entries = report["matches"];
    // These variables model the expected progress beside the report. A win adds one, a loss
    // returns to the tournament's first match, and a third win in a row moves to the next
    // tournament and owes one bonus game. For win, win, loss, win, win, win the match numbers are
    // 0, 1, 2, 0, 1, 2, and the tournament then goes from 0 to 1.
    int tournament = 0, wins = 0, matches = 0, bonusOwed = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        SCOPED_TRACE(e.dump());
        if (e["scene"] == "Bonus") {
            EXPECT_EQ(bonusOwed, 1) << "a bonus game without a won tournament";
            bonusOwed = 0;
            continue;
        }
        EXPECT_EQ(bonusOwed, 0) << "no bonus game after a won tournament";
        ++matches;
        // These fields hold the state as the match began, so they are compared before the model
        // takes in the result.
        EXPECT_EQ(e["tournament"], tournament);
        EXPECT_EQ(e["tournamentMatchNumber"], wins);
        EXPECT_EQ(e["level"], 0);
        EXPECT_EQ(e["title"], e["won"].get<bool>() ? "Winner" : "Keep trying!");
        if (e["won"].get<bool>()) {
            ++wins;
        } else {
            wins = 0;
        }
        if (wins == 3) {
            wins = 0;
            ++tournament;
            bonusOwed = 1;
        }
        // True only for the match that brought the third win, since that is when the model has
        // just reset the wins and owes a bonus game.
        EXPECT_EQ(e["tournamentWon"], bonusOwed == 1 && e["won"].get<bool>() && wins == 0);
        // The stored preferences, unlike the fields above, already include this match's result.
        EXPECT_EQ(e["prefs"]["Tournament"], tournament);
        EXPECT_EQ(e["prefs"]["Tournament Match Number"], wins);
    }
    EXPECT_EQ(matches, 12);
    EXPECT_GT(tournament, 0) << "this seed was chosen because it wins a tournament";
}
