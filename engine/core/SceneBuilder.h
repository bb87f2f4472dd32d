#pragma once
#include "engine/core/Result.h"
#include "engine/core/Scene.h"
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Runtime;

// Turns scene and template data into entities that are not live yet: no hook runs until the
// runtime activates them. Any error leaves nothing behind and names the file, entity and field.
class SceneBuilder {
public:
    explicit SceneBuilder(Runtime& runtime) : _runtime(runtime) {}

    // Builds assets/scenes/<name>.json.
    Result<std::unique_ptr<Scene>> BuildScene(const std::string& name, int buildIndex);
    // Builds a scene from data already in memory; `file` names it in errors.
    Result<std::unique_ptr<Scene>> BuildScene(const nlohmann::json& data, const std::string& name, int buildIndex,
                                              const std::string& file);
    // Builds one template's tree into `scene` and gives its root.
    Result<Entity*> BuildTemplate(const std::string& name, Scene& scene);

private:
    struct Pending;
    Entity& BuildEntity(const nlohmann::json& data, Scene& scene, Transform* parent, Entity* context, bool selfIsContext,
                        const std::string& file, std::vector<Pending>& pending, int depth);
    void FillFields(std::vector<Pending>& pending, Scene& scene);

    Runtime& _runtime;
};

}  // namespace engine
