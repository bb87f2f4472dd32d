#pragma once
#include "engine/core/Color.h"
#include "engine/core/ContextValue.h"

namespace engine {

// Scene-wide drawing settings, kept by the current context.
class RenderSettings {
    struct Values {
        bool fog = true;
        Color fogColor{0.5f, 0.5f, 0.5f, 1};
    };

public:
    static inline ContextValue<Values, bool, &Values::fog> fog;
    static inline ContextValue<Values, Color, &Values::fogColor> fogColor;
};

}  // namespace engine
