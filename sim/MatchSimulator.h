#pragma once
#include "engine/core/Result.h"
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

// Plays through tournaments headless in the real scenes, with the pointer bot at a fixed frame
// step: match, results, next match, and the bonus game after a won tournament. Reports each
// match and each bonus game as an entry.
class MatchSimulator {
public:
    struct Options {
        int matches = 1;  // bonus games come on top
        int level = -1;   // a tournament level to start at, unlocked for the run; -1: the store's
        uint64_t seed = 1;
        double skill = 0.8;
        std::string dataDir;         // empty: a fresh in-memory store and a scratch folder
        bool storeInMemory = false;  // with a data folder: its log and records there, the store in memory
        float step = 1.0f / 60.0f;
        // A match still running after this many seconds (of game time, or of unscaled time while
        // it stands paused) is a fault; so is a results scene that does not lead on.
        double matchGameSecondsLimit = 1800;
        double resultsGameSecondsLimit = 120;
        std::string record;  // a replay file to write the run into; empty: none
        // Hears each match as it ends (progress on long runs).
        std::function<void(int index, const nlohmann::ordered_json& match)> onMatch;
    };

    explicit MatchSimulator(Options options) : _options(std::move(options)) {}

    // Plays the matches. Fails when a match does not end, the results scene does not lead on,
    // or a scene cannot load; the report then holds the entries so far.
    engine::Result<void> Run();
    const nlohmann::ordered_json& report() const { return _report; }
    // Why the run's progress was not kept in the data folder's store; empty when it was.
    const std::string& notKeptReason() const { return _notKeptReason; }

private:
    Options _options;
    nlohmann::ordered_json _report;
    std::string _notKeptReason;
};
