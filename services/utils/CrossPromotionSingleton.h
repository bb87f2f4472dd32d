#pragma once
#include "services/utils/Singleton.h"

namespace Kestrova::CrossPromotion {

struct CrossPromotionSingletons;

// The cross-promotion service's singletons: instances apart from those of Utils::Singleton
// for the same type.
template <class T>
using Singleton = Utils::Singleton<T, CrossPromotionSingletons>;

}  // namespace Kestrova::CrossPromotion
