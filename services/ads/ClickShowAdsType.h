#pragma once
#include <cstdint>

namespace Kestrova::Utils {

// What kind of request led to an ad; sent with the show and finish events.
enum ClickShowAdsType : int32_t {
    IntertitialAds = 0,
    RewardVideoAds = 1,
    NoRewardCallIntertitial = 2,
};

}  // namespace Kestrova::Utils
