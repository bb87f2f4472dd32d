#pragma once
#include "engine/core/Color.h"

namespace engine {

// Scene-wide drawing settings.
class RenderSettings {
public:
    static inline bool fog = true;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
};

}  // namespace engine
