/*
 * Keeps a scene's entities in one flat owning list, roots and children alike, with Add and Remove
 * handing over ownership and keeping the entity's back pointer to its scene in step.
 */
#include "engine/core/Scene.h"
#include <algorithm>

namespace engine {

std::vector<Entity*> Scene::RootEntities() const {
    std::vector<Entity*> roots;
    for (auto& e : _entities)
        if (!e->transform().parent() && !e->IsDestroyed()) roots.push_back(e.get());
    return roots;
}

Entity* Scene::Find(const std::string& path) const {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& e : _entities) {
        if (e->IsDestroyed() || e->transform().parent() || e->name != head) continue;
        if (slash == std::string::npos) return e.get();
        // A miss below this root goes on to the next one of the same name: "Court/Net" tries "Net"
        // under each live root "Court" until one has it.
        if (Transform* t = e->transform().Find(path.substr(slash + 1))) return &t->entity();
    }
    return nullptr;
}

Entity& Scene::Add(std::unique_ptr<Entity> entity) {
    entity->_scene = this;
    _entities.push_back(std::move(entity));
    return *_entities.back();
}

std::unique_ptr<Entity> Scene::Remove(Entity& entity) {
    auto it = std::find_if(_entities.begin(), _entities.end(), [&](auto& p) { return p.get() == &entity; });
    if (it == _entities.end()) return nullptr;
    std::unique_ptr<Entity> out = std::move(*it);
    _entities.erase(it);
    out->_scene = nullptr;
    return out;
}

}  // namespace engine
