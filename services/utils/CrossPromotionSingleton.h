#pragma once
#include <memory>

namespace Kestrova::CrossPromotion {

// The cross-promotion twin of Utils::Singleton; its instances are separate from those of the
// Utils one for the same type.
template <class T>
class Singleton {
public:
    static inline std::unique_ptr<T> singleton;

    static T& Instance() {
        if (!singleton) singleton = std::make_unique<T>();
        return *singleton;
    }
    static T& instance() { return Instance(); }
};

} // namespace Kestrova::CrossPromotion
