// Scene data, from any text read as the scene loader reads it: it is not JSON, or it builds, or it fails with a message; and
// building it again gives the same result, entity for entity, or the same message.
#include "FuzzSupport.h"
#include "app/TypeRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneBuilder.h"
#include <nlohmann/json.hpp>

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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = engine::OutsideJson::Parse(fuzz::Text(data, size), "scenes/Fuzz.json");
    if (!parsed) return 0;
    const nlohmann::json& json = *parsed;
    engine::Runtime runtime;
    engine::SceneBuilder builder(runtime);
    auto first = builder.BuildScene(json, "Fuzz", 0, "scenes/Fuzz.json");
    Check(first ? first.error().empty() : !first.error().empty());
    auto second = builder.BuildScene(json, "Fuzz", 0, "scenes/Fuzz.json");
    Check(first.ok() == second.ok() && first.error() == second.error());
    if (first) Check(Paths(*first.value()) == Paths(*second.value()));
    return 0;
}
