#pragma once
#include "engine/core/Entity.h"
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The entities of one loaded scene file, in creation order. The runtime also keeps one scene
// for the entities that survive loads.
class Scene {
public:
    Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    const std::vector<std::unique_ptr<Entity>>& entities() const { return _entities; }
    std::vector<Entity*> RootEntities() const;
    // An entity by its path of names from the root, "Court/Net".
    Entity* Find(const std::string& path) const;

    Entity& Add(std::unique_ptr<Entity> entity);
    std::unique_ptr<Entity> Remove(Entity& entity);

private:
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<Entity>> _entities;
};

}  // namespace engine
