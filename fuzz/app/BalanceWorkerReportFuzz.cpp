// A balance worker's standard output as `tennis balance` reads it back, from any bytes: the
// runner takes one JSON object or calls the career failed, and the figures of a career whose
// members are missing, of another type or out of range are still figures (the sanitizers watch
// the arithmetic), never an error that ends the whole run.
#include "FuzzSupport.h"
#include "sim/BalanceFigures.h"
#include "sim/CareerRunner.h"
#include <nlohmann/json.hpp>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto report = CareerRunner::ReadReport(std::string(fuzz::Text(data, size)));
    if (!report) return 0;
    Check(report->is_object());
    CareerRunner::Outcome outcome;
    outcome.career = {0, 0.8, 3, 1};
    outcome.finished = true;
    outcome.report = std::move(*report);
    const std::vector<BalanceFigures::Cost> costs = {{"a character", 100}, {"level 5", 250}};
    auto doc = BalanceFigures::Summarise({outcome, outcome}, costs);
    Check(doc["careersFinished"] == 2 && doc["careersFailed"].empty());
    Check(doc["groups"].size() == 1 && doc["groups"][0]["careers"] == 2);
    // What the command prints and hands to the report page.
    doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
