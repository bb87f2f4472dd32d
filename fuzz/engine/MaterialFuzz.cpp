// Material data, from any bytes written as materials/Fuzz.json: it loads or fails with one line
// naming the material and its file, and loading it afresh in a new run gives the same colour
// and texture.
#include "FuzzSupport.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/presentation/Material.h"
#include <memory>

using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    fuzz::UseScratchAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(engine::Assets::Path("materials/Fuzz.json"), fuzz::Text(data, size));
    auto run = std::make_unique<engine::Context::Scope>();
    auto first = engine::Load<engine::Material>("Fuzz");
    Check(first ||
          (first.error().rfind("material 'Fuzz': ", 0) == 0 && first.error().find("materials/Fuzz.json") != std::string::npos &&
           first.error().find('\n') == std::string::npos));
    auto shared = engine::Load<engine::Material>("Fuzz");
    Check(!first || *shared == *first);                // one object per name in a run
    run = std::make_unique<engine::Context::Scope>();  // a new run reads the file afresh
    auto second = engine::Load<engine::Material>("Fuzz");
    Check(bool(first) == bool(second) && first.error() == second.error());
    if (first) {
        Check((*first)->color == (*second)->color);
        Check(bool((*first)->texture) == bool((*second)->texture));
        if ((*first)->texture) Check((*first)->texture->name == (*second)->texture->name);
    }
    return 0;
}
