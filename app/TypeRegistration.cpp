#include "app/TypeRegistration.h"
#include "console/ConsoleTypes.h"
#include "content/ContentTypes.h"
#include "engine/core/Context.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/presentation/PresentationTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "meta/MetaTypes.h"
#include "services/ServiceTypes.h"

// Every layer is built, so every scene type is registered, in layer order. The headers are
// included plainly: a header that appears later would not make a build system recompile a file
// that only asked whether it existed.
namespace {
void RegisterEveryLayer() {
    engine::RegisterPhysicsTypes();
    engine::RegisterPresentationTypes();
    engine::RegisterUiTypes();
    RegisterServiceTypes();
    RegisterContentTypes();
    RegisterGameTypes();
    RegisterMetaTypes();
    RegisterConsoleTypes();
}
}  // namespace

// The types go to the process's context, which every host made from now on copies, and to the
// current one when a host is already running.
void RegisterAllTypes() {
    {
        engine::Context::Scope process(engine::Context::Process());
        RegisterEveryLayer();
    }
    if (&engine::Context::Current() != &engine::Context::Process()) RegisterEveryLayer();
}
