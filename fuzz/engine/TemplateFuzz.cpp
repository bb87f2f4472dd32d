// Template data, from any bytes written as templates/Fuzz.json beside the real ones: it builds
// into a tree or fails with a message, and building it again gives the same.
#include "SceneBuildCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartSceneBuilding();
    fuzz::UseScratchAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(engine::Assets::TemplatePath("Fuzz"), fuzz::Text(data, size));
    fuzz::CheckBuildsTheSameTwice([](engine::SceneBuilder& builder, engine::Scene& scene) {
        // The root's name counts as part of the tree.
        auto root = builder.BuildTemplate("Fuzz", scene);
        auto paths = root ? fuzz::EntityPaths(scene) : std::vector<std::string>();
        if (root) paths.push_back(root.value()->name);
        return std::pair(std::move(root), paths);
    });
    return 0;
}
