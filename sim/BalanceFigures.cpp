/*
 * Condenses the reports of many careers into one JSON document of figures. Summarise sorts
 * outcomes into groups by skill and level, AddCareer walks a finished career's matches and appends
 * its samples to the group, and Spread then reduces each sample list to a few numbers. AddCareer
 * relies on careers being added one after another, because a bonus entry amends the last sample
 * pushed.
 */
#include "sim/BalanceFigures.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

namespace {

using Json = nlohmann::ordered_json;

// Needs a sorted, non-empty list. For 10, 20, 30, 40 and p = 0.9 the rank is 2.7, so the result is
// 30 + 10 * 0.7 = 37. Capping `hi` keeps p = 1 and single-value lists inside the array.
double Percentile(const std::vector<double>& sorted, double p) {
    double rank = p * double(sorted.size() - 1);
    size_t lo = size_t(std::floor(rank)), hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (rank - double(lo));
}

// A worker's report comes back through a file: a member may be missing, of another type or
// out of range, and then counts as the fallback.
std::optional<int> IntAt(const Json& j, const char* key) {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // Unsigned values are checked on their own: read as int64_t, 2^64 - 1 would turn into -1 and
    // pass the range test.
    if (it->is_number_unsigned()) {
        auto u = it->get<uint64_t>();
        return u <= uint64_t(INT32_MAX) ? std::optional<int>(int(u)) : std::nullopt;
    }
    auto v = it->get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX ? std::optional<int>(int(v)) : std::nullopt;
}

int IntOr(const Json& j, const char* key, int fallback) { return IntAt(j, key).value_or(fallback); }

double NumberOr(const Json& j, const char* key, double fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

bool BoolOr(const Json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

bool IsBonus(const Json& m) {
    auto it = m.find("scene");
    return it != m.end() && it->is_string() && it->get<std::string>() == "Bonus";
}

// What one career adds to its group.
struct Group {
    double skill = 0;
    int level = 0;
    int careers = 0;
    // These hold at most one value per career, so a long career weighs no more than a short one;
    // the next line's lists are filled per match.
    std::vector<double> pointShare, matchShare, tournamentsWon;
    std::vector<double> matchSeconds, strokesPerRally, fireBalls, powerUps, diamonds, matchDiamonds, bonusDiamonds;
    std::vector<std::vector<double>> curve;            // per match index: the careers' diamonds so far
    std::vector<std::vector<double>> untilAffordable;  // per cost: matches played when first affordable
    std::vector<int> neverAffordable;
};

void AddCareer(Group& g, const Json& report, const std::vector<BalanceFigures::Cost>& costs) {
    ++g.careers;
    // Sums in 64 bits: a report's counts are 32-bit numbers, and they add up.
    int64_t points = 0, pointsWon = 0;
    int matches = 0, won = 0, tournaments = 0;
    bool knowsTournaments = false;
    int64_t saved = 0;  // diamonds the store held after the last entry
    double total = 0;   // diamonds earned so far in this career
    // The match number at which each cost was first reached. Matches count from 1, so 0 can mean
    // "not yet".
    std::vector<int> reached(costs.size(), 0);
    auto list = report.find("matches");
    if (list == report.end() || !list->is_array()) list = report.end();
    for (const Json& m : list == report.end() ? Json::array() : *list) {
        if (!m.is_object()) continue;
        // What the entry paid: its own count where the simulator settles it, otherwise what
        // the store gained over it.
        int64_t nowSaved = m.contains("prefs") ? IntAt(m["prefs"], "Diamonds").value_or(saved) : saved;
        // With no count of its own, an entry that takes the store from 100 to 130 gained 30. An
        // entry without a stored figure leaves `nowSaved` at `saved` and gains 0.
        double gained = IntAt(m, "diamondsEarned") ? double(*IntAt(m, "diamondsEarned")) : double(nowSaved - saved);
        saved = nowSaved;
        double bonus = 0;
        if (IsBonus(m)) {
            // A bonus game's entry: its diamonds belong to the match before it.
            if (!g.bonusDiamonds.empty()) g.bonusDiamonds.back() += gained;
            if (!g.diamonds.empty()) g.diamonds.back() += gained;
            total += gained;
            if (!g.curve.empty() && int(g.curve.size()) >= matches && matches > 0) g.curve[matches - 1].back() = total;
            continue;
        }
        ++matches;
        int64_t p = IntOr(m, "playerPoints", 0), o = IntOr(m, "opponentPoints", 0);
        points += p + o;
        pointsWon += p;
        if (BoolOr(m, "won", false)) ++won;
        if (m.contains("tournamentWon")) {
            // Remembers that the report speaks of tournaments at all, so a career without that
            // member adds no sample instead of a false zero.
            knowsTournaments = true;
            if (BoolOr(m, "tournamentWon", false)) ++tournaments;
        }
        g.matchSeconds.push_back(NumberOr(m, "gameSeconds", 0.0));
        // A match without points has no rallies to divide by and adds no sample.
        if (p + o != 0) g.strokesPerRally.push_back(double(IntOr(m, "strokes", 0)) / double(p + o));
        g.fireBalls.push_back(IntOr(m, "fireBalls", 0));
        g.powerUps.push_back(IntOr(m, "powerUps", 0));
        g.matchDiamonds.push_back(gained - bonus);
        g.bonusDiamonds.push_back(bonus);
        g.diamonds.push_back(gained);
        total += gained;
        // Only the longest career so far lengthens the curve, so its later points may rest on
        // fewer careers than its first ones.
        if (int(g.curve.size()) < matches) g.curve.resize(matches);
        g.curve[matches - 1].push_back(total);
        for (size_t c = 0; c < costs.size(); ++c)
            if (!reached[c] && total >= costs[c].diamonds) reached[c] = matches;
    }
    // Each career counts once per cost, either with the match that reached it or among those that
    // never did.
    for (size_t c = 0; c < costs.size(); ++c) {
        if (reached[c]) g.untilAffordable[c].push_back(reached[c]);
        else ++g.neverAffordable[c];
    }
    // Divides the career's sums instead of averaging match shares: 10 of 20 points and then 30 of
    // 40 give 40 / 60, not the mean of 0.5 and 0.75.
    if (points != 0) g.pointShare.push_back(double(pointsWon) / double(points));
    if (matches > 0) g.matchShare.push_back(double(won) / matches);
    if (knowsTournaments) g.tournamentsWon.push_back(tournaments);
}

}  // namespace

// Takes its own copy to sort, so the caller's samples keep their order. For 1, 2, 3, 10 the median
// is 2.5 and the mean 4.
Json BalanceFigures::Spread(std::vector<double> values) {
    if (values.empty()) return nullptr;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double v : values) sum += v;
    return Json{{"median", Percentile(values, 0.5)},
                {"p10", Percentile(values, 0.1)},
                {"p90", Percentile(values, 0.9)},
                {"mean", sum / double(values.size())},
                {"count", values.size()}};
}

Json BalanceFigures::Summarise(const std::vector<CareerRunner::Outcome>& outcomes, const std::vector<Cost>& costs) {
    std::vector<Group> groups;
    // Maps skill and level to a position in `groups`, not to a pointer, which would dangle when
    // the vector grows. Groups thus stay in order of first appearance. Skills are compared
    // exactly, so careers share a group only with the identical value.
    std::map<std::pair<double, int>, size_t> at;
    Json failed = Json::array();
    int unfinished = 0;
    for (const auto& o : outcomes) {
        auto key = std::make_pair(o.career.skill, o.career.level);
        if (!at.count(key)) {
            at[key] = groups.size();
            Group g;
            g.skill = o.career.skill;
            g.level = o.career.level;
            // AddCareer indexes both lists by cost, so they need their full length before the
            // first career is added.
            g.untilAffordable.resize(costs.size());
            g.neverAffordable.resize(costs.size(), 0);
            groups.push_back(std::move(g));
        }
        // The group exists by now whatever the outcome, so one whose careers all failed still
        // appears, with 0 careers and null spreads. An outcome neither finished nor carrying a
        // failure text counts as not run.
        if (o.finished) AddCareer(groups[at[key]], o.report, costs);
        else if (!o.failure.empty())
            failed.push_back({{"career", o.career.index},
                              {"seed", o.career.seed},
                              {"skill", o.career.skill},
                              {"level", o.career.level},
                              {"failure", o.failure}});
        else ++unfinished;
    }
    Json out = Json::object();
    // Every outcome falls into exactly one of three kinds: of 10 outcomes with 1 failed and 2 not
    // run, 7 finished.
    out["careersFinished"] = int(outcomes.size()) - int(failed.size()) - unfinished;
    out["careersFailed"] = failed;
    out["careersNotRun"] = unfinished;
    Json costList = Json::array();
    for (const auto& c : costs) costList.push_back({{"name", c.name}, {"diamonds", c.diamonds}});
    out["costs"] = costList;
    Json list = Json::array();
    for (Group& g : groups) {
        Json j = Json::object();
        j["skill"] = g.skill;
        j["level"] = g.level;
        j["careers"] = g.careers;
        j["pointShare"] = Spread(g.pointShare);
        j["matchShare"] = Spread(g.matchShare);
        j["matchSeconds"] = Spread(g.matchSeconds);
        j["strokesPerRally"] = Spread(g.strokesPerRally);
        j["fireBallsPerMatch"] = Spread(g.fireBalls);
        j["powerUpsPerMatch"] = Spread(g.powerUps);
        j["diamondsPerMatch"] = {
            {"total", Spread(g.diamonds)}, {"match", Spread(g.matchDiamonds)}, {"bonus", Spread(g.bonusDiamonds)}};
        Json affordable = Json::array();
        // "matches" covers only the careers that reached the cost, so it has to be read together
        // with "neverAffordable".
        for (size_t c = 0; c < costs.size(); ++c)
            affordable.push_back({{"name", costs[c].name},
                                  {"diamonds", costs[c].diamonds},
                                  {"matches", Spread(g.untilAffordable[c])},
                                  {"neverAffordable", g.neverAffordable[c]}});
        j["matchesUntilAffordable"] = affordable;
        j["tournamentsWon"] = Spread(g.tournamentsWon);
        Json curve = Json::array();
        // Entry i describes the total after match i + 1, over the careers that played that many.
        for (auto& atMatch : g.curve) curve.push_back(Spread(atMatch));
        j["diamondCurve"] = curve;
        // The samples behind the distribution plots.
        j["samples"] = {{"matchSeconds", g.matchSeconds}, {"strokesPerRally", g.strokesPerRally}};
        list.push_back(std::move(j));
    }
    out["groups"] = std::move(list);
    return out;
}
