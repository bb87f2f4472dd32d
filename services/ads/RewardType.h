#pragma once
#include <cstdint>

namespace Kestrova::Utils {

// What the caller of a rewarded video is rewarding.
enum RewardType : int32_t {
    Ruby = 0,
    Energy = 1,
    Continue = 2,
    MultiplyRewards = 3,
    Custom = 4,
};

}  // namespace Kestrova::Utils
