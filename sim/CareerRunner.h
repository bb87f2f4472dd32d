#pragma once
#include "engine/core/Result.h"
#include <atomic>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Plays careers on worker processes: each career is one run of the tennis executable's worker
// command in a data folder of its own, so careers share nothing and a crash takes only its own.
class CareerRunner {
public:
    struct Career {
        int index = 0;
        double skill = 0;
        int level = 0;
        uint64_t seed = 0;
    };
    struct Options {
        int careersPerGroup = 1;
        int matches = 1;
        std::vector<double> skills;
        std::vector<int> levels;
        uint64_t seed = 1;
        int jobs = 1;
        std::string executable;  // the tennis executable that runs "balance-worker"
        std::string workDir;     // each career's data folder is made below it
        // Hears each finished career (done, total).
        std::function<void(int done, int total)> onProgress;
    };
    struct Outcome {
        Career career;
        bool finished = false;          // the worker reported
        std::string failure;            // why not, when it ran and did not report
        nlohmann::ordered_json report;  // the worker's document
    };

    explicit CareerRunner(Options options) : _options(std::move(options)) {}

    // Careers in order: skill, then level, then the career's number within its group.
    std::vector<Career> Plan() const;
    // A career's seed depends on the run's seed and its index only, never on the jobs.
    static uint64_t CareerSeed(uint64_t runSeed, int index);

    // A worker's standard output as the runner reads it back: one JSON object, else the reason.
    // Its members are not trusted further; the figures check each one they use.
    static engine::Result<nlohmann::ordered_json> ReadReport(const std::string& text);

    // Runs every career, at most `jobs` at a time, until done or `stop` is set; then stops the
    // workers still running. Outcomes come in career order.
    std::vector<Outcome> Run(const std::atomic<bool>& stop);

private:
    Options _options;
};
