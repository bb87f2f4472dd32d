/*
 * Gathers what a session did into one JSON document and tells how two such documents differ. Start
 * opens the gathering: preference writes then arrive through a listener, while points are found by
 * comparing the GameManager's counts with those last seen, at each Draw, before a scene unloads
 * and in Finish. Finish takes the analytics records made since Start, closes the listener and adds
 * a digest.
 */
#include "sim/SessionOutcome.h"
#include "engine/core/Runtime.h"
#include "engine/replay/Checksum.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/GameManager.h"
#include <variant>

namespace {

std::string Score(int player, int opponent) { return std::to_string(player) + " - " + std::to_string(opponent); }

std::string Shown(const nlohmann::json& j) {
    // Bytes that are not valid UTF-8 are replaced, as dump would otherwise throw on them.
    std::string s = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return s.size() > 160 ? s.substr(0, 157) + "..." : s;
}

// The first entry where two lists differ, said in one line; empty when they are the same.
std::string FirstDifference(const std::string& what, const nlohmann::json& recorded, const nlohmann::json& replayed) {
    // Anything but an array, such as the null of an absent member, counts as an empty list.
    const size_t a = recorded.is_array() ? recorded.size() : 0, b = replayed.is_array() ? replayed.size() : 0;
    for (size_t i = 0; i < std::min(a, b); ++i)
        if (recorded[i] != replayed[i])
            return what + " " + std::to_string(i + 1) + " differs: recorded " + Shown(recorded[i]) + ", replayed " +
                   Shown(replayed[i]);
    if (a == b) return {};
    // With 5 recorded and 3 replayed points, point 4 is reported missing and recorded[3] is shown.
    return what + "s: the recording has " + std::to_string(a) + ", the replay " + std::to_string(b) + " (" + what + " " +
           std::to_string(std::min(a, b) + 1) + " is " + (a > b ? "missing" : "new") + ": " +
           Shown(a > b ? recorded[b] : replayed[a]) + ")";
}

}  // namespace

// The listener holds this object's address, so it must not outlive it. After Finish there is
// nothing left to clear.
SessionOutcome::~SessionOutcome() {
    if (_started) engine::PlayerPrefs::SetWriteListener({});
}

void SessionOutcome::Start() {
    _started = true;
    _analytics = sdk::AnalyticsRecords::Now();
    engine::PlayerPrefs::SetWriteListener([this](const std::string& key, const engine::PreferenceStore::Value& value) {
        // Each value keeps its own JSON type, so a stored 1 and a stored "1" compare as different.
        std::visit([&](const auto& v) { _writes.push_back({key, v}); }, value);
    });
}

void SessionOutcome::OnSceneUnloading() {
    // The last points are read before the manager is let go; the next one found then counts as a
    // new match.
    Observe();
    _manager = {};
}

void SessionOutcome::Draw() { Observe(); }

void SessionOutcome::Observe() {
    if (!_started) return;
    if (!_manager) {
        auto* found = engine::FindObjectOfType<GameManager>();
        if (!found) return;
        _manager = engine::Ref<GameManager>(found);
        ++_match;
        _playerPoints = _opponentPoints = 0;
    }
    const GameManager& m = *_manager;
    // A point won is one step of a side's count; both may not move in one frame, but are read apart.
    for (; _playerPoints < m.playerPoints; ++_playerPoints)
        _points.push_back({{"match", _match}, {"winner", "player"}, {"score", Score(_playerPoints + 1, _opponentPoints)}});
    for (; _opponentPoints < m.opponentPoints; ++_opponentPoints)
        _points.push_back({{"match", _match}, {"winner", "opponent"}, {"score", Score(_playerPoints, _opponentPoints + 1)}});
    _finalScore = Score(m.playerPoints, m.opponentPoints);
}

nlohmann::json SessionOutcome::Finish() {
    // Must come before _started is cleared, since Observe does nothing without it.
    Observe();
    if (_started) engine::PlayerPrefs::SetWriteListener({});
    _started = false;
    nlohmann::json out = {{"points", _points},
                          {"finalScore", _finalScore},
                          {"writes", _writes},
                          {"analytics", sdk::AnalyticsRecords::Since(_analytics)}};
    out["digest"] = Digest(out);
    return out;
}

std::string SessionOutcome::Digest(const nlohmann::json& outcome) {
    nlohmann::json parts = nlohmann::json::object();
    // Only these four members are hashed, so a document that already carries its digest gives the
    // same one again. An absent member counts as null, which differs from an empty list.
    for (const char* key : {"points", "finalScore", "writes", "analytics"})
        parts[key] = outcome.contains(key) ? outcome[key] : nlohmann::json();
    return engine::Checksum().Add(parts.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)).hex();
}

std::vector<std::string> SessionOutcome::Differences(const nlohmann::json& recorded, const nlohmann::json& replayed) {
    std::vector<std::string> out;
    auto member = [](const nlohmann::json& j, const char* key) {
        // Indexing a const object by an absent key is undefined in nlohmann::json, so the key is
        // checked first.
        return j.is_object() && j.contains(key) ? j[key] : nlohmann::json();
    };
    if (auto d = FirstDifference("point", member(recorded, "points"), member(replayed, "points")); !d.empty()) out.push_back(d);
    if (member(recorded, "finalScore") != member(replayed, "finalScore"))
        out.push_back("final score differs: recorded " + Shown(member(recorded, "finalScore")) + ", replayed " +
                      Shown(member(replayed, "finalScore")));
    if (auto d = FirstDifference("store write", member(recorded, "writes"), member(replayed, "writes")); !d.empty())
        out.push_back(d);
    const auto a = member(recorded, "analytics"), b = member(replayed, "analytics");
    for (const char* backend : {"engine", "firebase", "appsflyer", "tracker"})
        if (auto d = FirstDifference(std::string(backend) + " analytics call", member(a, backend), member(b, backend));
            !d.empty())
            out.push_back(d);
    return out;
}
