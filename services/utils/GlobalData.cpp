#include "services/utils/GlobalData.h"
#include "engine/core/Runtime.h"

namespace Kestrova::Utils {

void GlobalData::Awake() {
    engine::Entity& self = entity();
    engine::DontDestroyOnLoad(self);
    Cache& kept = cache.Ref();
    auto it = kept.find(self.name);
    // An entry whose entity is gone no longer guards its name; otherwise a destroyed keeper
    // (or a runtime shut down and started again) would forbid that name for good.
    if (it != kept.end() && it->second && it->second.Get() != &self) {
        engine::Destroy(self);
        return;
    }
    kept[self.name] = engine::Ref<engine::Entity>(&self);
}

}  // namespace Kestrova::Utils
