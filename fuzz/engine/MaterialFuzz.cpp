// Material data, from any bytes written as materials/Fuzz.json: it loads or fails with a
// message naming the file, and loading it afresh gives the same colour and texture.
#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/presentation/Material.h"

using fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    fuzz::UseScratchAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(engine::Assets::Path("materials/Fuzz.json"), fuzz::Text(data, size));
    std::string error, again;
    engine::Material::ClearLoaded();
    auto first = engine::Material::Load("Fuzz", &error);
    Check(first ? error.empty() : error.find("materials/Fuzz.json") != std::string::npos);
    engine::Material::ClearLoaded();
    auto second = engine::Material::Load("Fuzz", &again);
    Check(bool(first) == bool(second) && error == again);
    if (first) {
        Check(first->color == second->color);
        Check(first->texture == second->texture);  // pictures are decoded once and shared
    }
    return 0;
}
