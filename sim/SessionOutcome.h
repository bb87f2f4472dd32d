#pragma once
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "sdk/AnalyticsRecords.h"
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class GameManager;

// What a play session did, as a replay must reproduce it: the points in order, the final score,
// the preference store's writes and the analytics back ends' records, with a digest of them. A
// frame system of the host: it watches each frame's end, and hears the store's writes from
// Start until Finish.
class SessionOutcome : public engine::FrameSystem {
public:
    SessionOutcome() = default;
    SessionOutcome(const SessionOutcome&) = delete;
    SessionOutcome& operator=(const SessionOutcome&) = delete;
    ~SessionOutcome() override;

    int order() const override { return 1000; }  // after everything else has drawn
    void Draw() override;
    void OnSceneUnloading() override;

    void Start();
    // {"points": [{"match", "winner", "score"}...], "finalScore", "writes": [[key, value]...],
    // "analytics": {...}, "digest"}; stops hearing the store.
    nlohmann::json Finish();
    // Points seen so far (the window's replay jumps to the next one).
    size_t points() const { return _points.size(); }

    // Where `replayed` first departs from `recorded`, one line per part that differs (points,
    // final score, store writes, analytics); none when they match.
    static std::vector<std::string> Differences(const nlohmann::json& recorded, const nlohmann::json& replayed);
    static std::string Digest(const nlohmann::json& outcome);

private:
    void Observe();

    bool _started = false;
    engine::Ref<GameManager> _manager;
    int _match = 0, _playerPoints = 0, _opponentPoints = 0;
    nlohmann::json _points = nlohmann::json::array();
    nlohmann::json _writes = nlohmann::json::array();
    std::string _finalScore;
    sdk::AnalyticsRecords::Mark _analytics{};
};
