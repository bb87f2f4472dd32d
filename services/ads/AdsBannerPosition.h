#pragma once
#include <cstdint>

namespace Kestrova::Utils {

// Where a banner sits on the screen.
enum class AdsBannerPosition : int32_t {
    TOP = 1,
    BOTTOM = 2,
};

}  // namespace Kestrova::Utils
