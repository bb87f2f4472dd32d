#pragma once
// What the scene and template targets share: the start that makes every component type known,
// and the check that building the same data twice, with one builder, gives the same.
#include "FuzzSupport.h"
#include "app/TypeRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneBuilder.h"
#include <string>
#include <vector>

namespace fuzz {

inline void StartSceneBuilding() {
    engine::Log::SetEchoToStderr(false);
    RegisterAllTypes();
}

inline std::vector<std::string> EntityPaths(const engine::Scene& scene) {
    std::vector<std::string> paths;
    for (const auto& e : scene.entities()) paths.push_back(e->Path());
    return paths;
}

// `build(builder, scene)` builds once, into `scene` where it needs one, and gives its Result and
// the entity paths it made (none when it failed). A build succeeds with no message or fails
// with one, and the second build ends as the first did: the same message, or the same entities.
template <class Build>
void CheckBuildsTheSameTwice(Build build) {
    engine::Runtime runtime;
    engine::SceneBuilder builder(runtime);
    engine::Scene firstScene("First", 0), secondScene("Second", 0);
    auto [first, firstPaths] = build(builder, firstScene);
    Check(first ? first.error().empty() : !first.error().empty());
    auto [second, secondPaths] = build(builder, secondScene);
    Check(first.ok() == second.ok() && first.error() == second.error());
    Check(firstPaths == secondPaths);
}

}  // namespace fuzz
