#pragma once
#include "sim/CareerRunner.h"
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The balancing figures of finished careers, per skill and level, each with its spread.
class BalanceFigures {
public:
    // Something the player saves diamonds for: a character of the shop or a tournament level.
    struct Cost {
        std::string name;
        int diamonds = 0;
    };

    // Median, 10th and 90th percentiles (linear between ranks) and the mean; null when empty.
    static nlohmann::ordered_json Spread(std::vector<double> values);

    // One document: the run's settings, and a group for every skill and level with the careers
    // that finished. Failed careers are listed with their seed and left out of the figures.
    static nlohmann::ordered_json Summarise(const std::vector<CareerRunner::Outcome>& outcomes, const std::vector<Cost>& costs);
};
