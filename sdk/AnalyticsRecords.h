#pragma once
#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>

namespace sdk {

// What the analytics back ends' stand-ins received (the engine's analytics, the vendor's, the
// attribution SDK and the event tracker), in the form two runs of one session can be compared
// in: each back end's calls in order, without the wall-clock time each was made at.
class AnalyticsRecords {
public:
    // How many calls each back end holds now.
    using Mark = std::array<size_t, 4>;
    static Mark Now();
    // {"engine": [...], "firebase": [...], "appsflyer": [...], "tracker": [...]}: the calls each
    // received after `mark`.
    static nlohmann::json Since(const Mark& mark);
};

}  // namespace sdk
