#pragma once
#include "engine/core/ContextValue.h"
#include <memory>

namespace Kestrova::Utils {

struct UtilsSingletons;

// A plain object made with its default constructor on first use and kept for the run (the
// current context).
// Main thread only. A service that keeps instances apart from the utilities' names its own
// `Family`.
template <class T, class Family = UtilsSingletons>
class Singleton {
    struct Stored {
        std::unique_ptr<T> singleton;
    };

public:
    static inline engine::ContextValue<Stored, std::unique_ptr<T>, &Stored::singleton> singleton;

    static T& Instance() {
        std::unique_ptr<T>& stored = singleton.Ref();
        if (!stored) stored = std::make_unique<T>();
        return *stored;
    }
    static T& instance() { return Instance(); }
};

}  // namespace Kestrova::Utils
