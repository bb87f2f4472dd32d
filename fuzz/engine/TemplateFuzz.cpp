// Template data, from any bytes written as templates/Fuzz.json beside the real ones: it builds
// into a tree or fails with a message, and building it again gives the same.
#include "FuzzSupport.h"
#include "app/TypeRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneBuilder.h"

using fuzz::Check;

namespace {

std::vector<std::string> Paths(const engine::Scene& scene) {
    std::vector<std::string> paths;
    for (const auto& e : scene.entities()) paths.push_back(e->Path());
    return paths;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    RegisterAllTypes();
    fuzz::UseScratchAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(engine::Assets::TemplatePath("Fuzz"), fuzz::Text(data, size));
    engine::Runtime runtime;
    engine::SceneBuilder builder(runtime);
    engine::Scene first("First", 0), second("Second", 0);
    auto a = builder.BuildTemplate("Fuzz", first);
    Check(a ? a.error().empty() : !a.error().empty());
    auto b = builder.BuildTemplate("Fuzz", second);
    Check(a.ok() == b.ok() && a.error() == b.error());
    if (a) Check(Paths(first) == Paths(second) && a.value()->name == b.value()->name);
    return 0;
}
