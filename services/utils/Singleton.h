#pragma once
#include <memory>

namespace Kestrova::Utils {

struct UtilsSingletons;

// A plain object made with its default constructor on first use and kept for the process.
// Main thread only. A service that keeps instances apart from the utilities' names its own
// `Family`.
template <class T, class Family = UtilsSingletons>
class Singleton {
public:
    static inline std::unique_ptr<T> singleton;

    static T& Instance() {
        if (!singleton) singleton = std::make_unique<T>();
        return *singleton;
    }
    static T& instance() { return Instance(); }
};

}  // namespace Kestrova::Utils
