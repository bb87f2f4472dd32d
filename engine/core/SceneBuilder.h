#pragma once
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

    // Builds assets/scenes/<name>.json. Returns nullptr and sets `error` on failure.
    std::unique_ptr<Scene> BuildScene(const std::string& name, int buildIndex, std::string& error);
    // Builds a scene from data already in memory; `file` names it in errors.
    std::unique_ptr<Scene> BuildScene(const nlohmann::json& data, const std::string& name, int buildIndex,
                                      const std::string& file, std::string& error);
    // Builds one template's tree into `scene`. Returns its root, or nullptr with `error`.
    Entity* BuildTemplate(const std::string& name, Scene& scene, std::string& error);

private:
    struct Pending;
    Entity& BuildEntity(const nlohmann::json& data, Scene& scene, Transform* parent, Entity* context,
                        bool selfIsContext, const std::string& file, std::vector<Pending>& pending, int depth);
    void FillFields(std::vector<Pending>& pending, Scene& scene);

    Runtime& _runtime;
};

} // namespace engine
