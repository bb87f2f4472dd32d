// Scene data, from any text read as the scene loader reads it: it is not JSON, or it builds, or it fails with a message; and
// building it again gives the same result, entity for entity, or the same message.
#include "SceneBuildCheck.h"
#include "engine/core/OutsideJson.h"
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartSceneBuilding();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = engine::OutsideJson::Parse(fuzz::Text(data, size), "scenes/Fuzz.json");
    if (!parsed) return 0;
    const nlohmann::json& json = *parsed;
    fuzz::CheckBuildsTheSameTwice([&](engine::SceneBuilder& builder, engine::Scene&) {
        auto scene = builder.BuildScene(json, "Fuzz", 0, "scenes/Fuzz.json");
        auto paths = scene ? fuzz::EntityPaths(*scene.value()) : std::vector<std::string>();
        return std::pair(std::move(scene), paths);
    });
    return 0;
}
