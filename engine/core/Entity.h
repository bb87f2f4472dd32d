/*
 * Holds the tree node that scenes are built from and answers component queries by scanning with
 * dynamic_cast, so asking for a base class also finds derived types. Components are owned here,
 * while child entities are only reached through the transform. Queries skip destroyed components,
 * and those that go down the tree also skip inactive entities unless told to include them. The
 * private flags are shared with the friend classes and decide when hooks reach the components.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Behaviour;

// A scene object: name, tag, active flag, transform and components. Owned by its scene.
class Entity : public Object {
public:
    explicit Entity(std::string name = "Entity");
    ~Entity() override;

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    // Adds a component; on a live, active entity it gets Awake and OnEnable at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move and still valid after it, as the component keeps its heap address;
        // Awake and OnEnable may already have run when the caller gets it.
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent(int index = 0) const {
        // The index counts only matches that are not destroyed: with three matches of which the
        // first is destroyed, index 1 returns the third. A negative index gives nullptr.
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed() && index-- == 0) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || _activeInHierarchy)
            if (T* t = GetComponent<T>()) return t;
        // Depth first: a child's whole subtree is searched before its next sibling.
        for (Transform* c : _transform.children())
            if (T* t = c->entity().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // Starts at this entity itself and ignores whether entities are active.
        for (const Entity* e = this; e; e = e->_transform.parent() ? &e->_transform.parent()->entity() : nullptr)
            if (T* t = e->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Path of names from the scene root, "Court/Net".
    std::string Path() const;
    bool live() const { return _live; }

private:
    friend class Transform;
    friend class Runtime;
    friend class Scene;
    friend class SceneBuilder;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        for (Transform* c : _transform.children()) c->entity().CollectInChildren(out, includeInactive);
    }
    Component& Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void RefreshActive(bool parentActive);

    // Declared before _components, so it is destroyed after them and outlives every component.
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    // Cached: _activeSelf combined with the parent's value, a root counting as having an active
    // parent.
    bool _activeInHierarchy = true;
    bool _live = false;  // committed to a running scene: hooks are delivered
    bool _destroyed = false;
};

inline bool Component::isActiveAndEnabled() const { return _enabled && !_destroyed && _entity && _entity->activeInHierarchy(); }

namespace detail {
template <class T>
Object* ResolveRef(Entity& entity, int index) {
    // The entity and its transform are not held in _components, so `index` has no effect for them.
    if constexpr (std::is_same_v<T, Entity>) return &entity;
    else if constexpr (std::is_same_v<T, Transform>) return &entity.transform();
    else return entity.GetComponent<T>(index);
}
}  // namespace detail

}  // namespace engine
