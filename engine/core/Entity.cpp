/*
 * Carries activation down the entity tree and turns it into component hooks. SetActive and
 * OnParentChanged both end in RefreshActive, which recomputes the cached state, calls the hooks on
 * a live entity and recurses into the children. Attach gives a component added late the same
 * hooks. Flags are set before the hook they stand for is called, so a hook that re-enters this
 * code does not cause a second delivery.
 */
#include "engine/core/Entity.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Runtime.h"

namespace engine {

Entity::Entity(std::string n) : name(std::move(n)), _transform(*this) {}

Entity::~Entity() {
    _transform.DetachFromParent();
    // Children are not owned here; they become roots, since their parent pointer would otherwise
    // dangle.
    for (Transform* c : _transform._children) c->_parent = nullptr, ++c->_version;
}

Component& Entity::Attach(std::unique_ptr<Component> component) {
    component->_entity = this;
    _components.push_back(std::move(component));
    Component& c = *_components.back();
    if (_live) {
        Runtime::Current().OnAttached(c);
        if (_activeInHierarchy) {
            c._awoken = true;
            c.Awake();
            // Awake may have disabled or destroyed the component, or deactivated the entity.
            if (c._enabled && !c._destroyed && _activeInHierarchy && !c._enabledCalled) {
                c._enabledCalled = true;
                c.OnEnable();
            }
        }
    }
    return c;
}

void Entity::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Transform* p = _transform.parent();
    RefreshActive(p ? p->entity()._activeInHierarchy : true);
}

void Entity::OnParentChanged() {
    Transform* p = _transform.parent();
    if (p && p->entity()._scene != _scene && p->entity()._scene && _scene) {
        // A child lives in its parent's scene.
        if (auto owned = _scene->Remove(*this)) p->entity()._scene->Add(std::move(owned));
    }
    RefreshActive(p ? p->entity()._activeInHierarchy : true);
}

void Entity::RefreshActive(bool parentActive) {
    bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) {
        // Children may still differ if they were re-parented; nothing changes for this subtree.
        return;
    }
    _activeInHierarchy = now;
    if (_live && !_destroyed) {
        // By index and with the size read each time, because a hook may add a component and
        // reallocate the vector.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (c._destroyed) continue;
            if (now) {
                if (!c._awoken) {
                    c._awoken = true;
                    c.Awake();
                }
                if (c._enabled && !c._enabledCalled && _activeInHierarchy) {
                    c._enabledCalled = true;
                    c.OnEnable();
                }
            } else {
                if (c._enabledCalled) {
                    c._enabledCalled = false;
                    c.OnDisable();
                }
                Runtime::Current().Deactivated(c);
            }
        }
    }
    // Walks a copy, as hooks may re-parent children; the member is passed, not `now`, because a
    // hook may have toggled it.
    for (Transform* child : std::vector<Transform*>(_transform.children())) child->entity().RefreshActive(_activeInHierarchy);
}

std::string Entity::Path() const {
    std::string p = name;
    for (Transform* t = _transform.parent(); t; t = t->parent()) p = t->entity().name + "/" + p;
    return p;
}

}  // namespace engine
